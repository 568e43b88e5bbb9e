#include "widgets/title_area.h"

#include "project/model_profile.h"
#include "widgets/qt_text.h"

#include <QBoxLayout>
#include <QLabel>

namespace gx {

TitleArea Make_Title_Area(QWidget *parent) {
    TitleArea area;
    area.sw_code = new QLabel(parent);
    area.sw_code->setObjectName("L_SW_Code");
    QFont big = area.sw_code->font();
    big.setPointSize(20);
    big.setBold(true);
    area.sw_code->setFont(big);
    area.sw_code->setStyleSheet("color: #808080;");
    area.sw_code->resize(300, 32);

    area.sw_desc = new QLabel(parent);
    area.sw_desc->setObjectName("L_SW_Desc");
    QFont bold = area.sw_desc->font();
    bold.setBold(true);
    area.sw_desc->setFont(bold);
    area.sw_desc->resize(480, 18);
    return area;
}

TitleArea Add_Title_Area(QWidget *parent, QBoxLayout *layout) {
    const TitleArea area = Make_Title_Area(parent);
    area.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    layout->addWidget(area.sw_code);
    layout->addWidget(area.sw_desc);
    return area;
}

} // namespace gx
