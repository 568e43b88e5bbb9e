/*
 * Builds the two title labels on `parent` and styles them: the code label large, bold and in a
 * grey kept readable on the window's palette, and the description bold. Add_Title_Area fills in
 * the running model's code and stacks both labels in the given layout, code first. The
 * description's text is left for the caller.
 */
#include "widgets/title_area.h"

#include "common/colour_contrast.h"
#include "project/model_profile.h"
#include "widgets/qt_text.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>

#include <array>

namespace gx {

TitleArea Make_Title_Area(QWidget *parent) {
    TitleArea area;
    area.sw_code = new QLabel(parent);
    area.sw_code->setObjectName("L_SW_Code");
    QFont big = area.sw_code->font();
    big.setPointSize(20);
    big.setBold(true);
    area.sw_code->setFont(big);
    // Grey: half way between the window's text and its background, as dark as large text
    // needs to read (3:1) on the window's palette.
    QPalette palette = area.sw_code->palette();
    const auto rgb = [](const QColor &c) {
        return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue())};
    };
    const Rgb window = rgb(palette.color(QPalette::Window));
    // Blend at 0.5 gives the halfway colour. With_Contrast then moves it only as far as needed to
    // reach kGraphicsContrast against the window colour.
    const Rgb grey = With_Contrast(Blend(rgb(palette.color(QPalette::WindowText)), window, 0.5),
                                   std::array{window}, kGraphicsContrast);
    palette.setColor(QPalette::WindowText, QColor(grey.r, grey.g, grey.b));
    area.sw_code->setPalette(palette);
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
    // Only the code is filled in here; sw_desc stays empty until the window sets its text.
    area.sw_code->setText(QUtf8(std::string(kModelProfile.sw_code)));
    layout->addWidget(area.sw_code);
    layout->addWidget(area.sw_desc);
    return area;
}

} // namespace gx
