#include "app/ui/about_window.h"

#include "app/version_check.h"
#include "platform/platform_set.h"
#include "project/model_profile.h"
#include "widgets/style_icon.h"
#include "widgets/window_title.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace gx {

namespace {
QString S(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

TFAbout::TFAbout(Platform &platform, QWidget *parent)
    : DeferredDialog(parent), m_platform(platform) {
    setObjectName("TFAbout");
    Set_Model_Window_Title(this, "About...");
    setFixedSize(425, 148);
    // The controls are built at the first show (Build_Controls).
}

void TFAbout::Build_Controls() {
    struct Text {
        const char *name;
        QString text;
        int left, top, width;
    };
    const Text texts[] = {
        {"Label1", "Software Vesmar ", 90, 8, 320},
        {"Label2", S(kModelProfile.sw_desc), 90, 28, 330},
        {"Label6", "Software Code : ", 90, 52, 110},
        {"Label9", S(kModelProfile.sw_code), 200, 52, 200},
        {"Label3", "Version :", 90, 70, 110},
        {"Label10", S(kModelProfile.sw_version), 200, 70, 200},
        {"Label8", "Document Code :", 90, 88, 110},
        {"Label12", S(kModelProfile.doc_code), 200, 88, 200},
    };
    for (const Text &t : texts) {
        auto *label = new QLabel(t.text, this);
        label->setObjectName(t.name);
        label->setGeometry(t.left, t.top, t.width, 18);
    }
    auto open_home = [this] {
        if (m_platform.url_opener != nullptr)
            m_platform.url_opener->Open_Url(Home_Page_Url(kModelProfile.sw_code));
    };
    auto *link = new QLabel(QString("<a href=\"home\">%1</a>").arg(S(kMakerHost)), this);
    link->setObjectName("Label4");
    link->setGeometry(90, 112, 200, 18);
    // The link is the keyboard's way to the home page (Tab, then Enter); the logo beside it is
    // the pointer's, named like the link for a screen reader, and no focus stop of its own.
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link, &QLabel::linkActivated, this, open_home);
    // The logo opens the same page on a click; it is no focus stop of its own, which would
    // show no caption.
    auto *logo = new QPushButton(this);
    logo->setObjectName("Image2");
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setFlat(true);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setAccessibleName(S(kMakerHost));
    logo->setIcon(Style_Icon(QStyle::SP_ComputerIcon));
    logo->setIconSize(QSize(64, 64));
    logo->setGeometry(8, 8, 72, 72);
    connect(logo, &QPushButton::clicked, this, open_home);
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("LbButton1");
    m_ok->setGeometry(332, 110, 85, 28);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // OK comes first: Enter or Space closes the window at once.
    QWidget::setTabOrder(m_ok, link);
}

void TFAbout::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    m_ok->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace gx
