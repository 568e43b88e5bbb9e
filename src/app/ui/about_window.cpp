#include "app/ui/about_window.h"

#include "app/version_check.h"
#include "platform/platform_set.h"
#include "project/model_profile.h"
#include "widgets/fitted_text.h"
#include "widgets/program_font.h"
#include "widgets/program_icon.h"
#include "widgets/window_title.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace gx {

namespace {
constexpr int kLogoSide = 64;
constexpr int kClientWidth = 425;
constexpr int kClientHeight = 148;
constexpr int kTextLeft = 90;
constexpr int kCaptionWidth = 110;
constexpr int kMargin = 8;

QString S(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

TFAbout::TFAbout(Platform &platform, QWidget *parent)
    : DeferredDialog(parent), m_platform(platform) {
    setObjectName("TFAbout");
    Set_Model_Window_Title(this, "About...");
    setFixedSize(kClientWidth, kClientHeight);
    // The controls are built at the first show (Build_Controls).
}

void TFAbout::Build_Controls() {
    // The design's rows for the 9-point font; a larger font moves each row down by what the
    // lines above it grew, and the values' column right of the widest caption.
    const int grown = Line_Height(0);
    const QFontMetrics metrics = fontMetrics();
    const QString captions[] = {"Software Code : ", "Version :", "Document Code :"};
    int caption_width = kCaptionWidth;
    for (const QString &caption : captions)
        caption_width = std::max(caption_width, metrics.horizontalAdvance(caption) + 6);
    const int value_left = kTextLeft + caption_width;
    struct Text {
        const char *name;
        QString text;
        int left, row, width;
    };
    const Text texts[] = {
        {"Label1", "Software Vesmar ", kTextLeft, 0, 320},
        {"Label2", S(kModelProfile.sw_desc), kTextLeft, 1, 330},
        {"Label6", captions[0], kTextLeft, 2, caption_width},
        {"Label9", S(kModelProfile.sw_code), value_left, 2, 200},
        {"Label3", captions[1], kTextLeft, 3, caption_width},
        {"Label10", S(kModelProfile.sw_version), value_left, 3, 200},
        {"Label8", captions[2], kTextLeft, 4, caption_width},
        {"Label12", S(kModelProfile.doc_code), value_left, 4, 200},
    };
    constexpr int kRowTops[] = {8, 28, 52, 70, 88, 112};
    const auto top = [&](int row) { return kRowTops[row] + grown * row; };
    int right = kClientWidth;
    for (const Text &t : texts)
        right = std::max(right, t.left + std::max(t.width, metrics.horizontalAdvance(t.text) + 2) +
                                    kMargin);
    setFixedSize(right, kClientHeight + grown * 5);
    for (const Text &t : texts) {
        auto *label = new QLabel(this);
        label->setObjectName(t.name);
        label->setGeometry(t.left, top(t.row), t.width, 18);
        Set_Fitted_Text(label, t.text);
    }
    auto open_home = [this] {
        if (m_platform.url_opener != nullptr)
            m_platform.url_opener->Open_Url(Home_Page_Url(kModelProfile.sw_code));
    };
    auto *link = new QLabel(QString("<a href=\"home\">%1</a>").arg(S(kMakerHost)), this);
    link->setObjectName("Label4");
    link->setGeometry(kTextLeft, top(5), 200, Line_Height(18));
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
    logo->setAccessibleName(S(kMakerHost));
    logo->setIcon(Program_Icon());
    logo->setIconSize(QSize(kLogoSide, kLogoSide));
    logo->setGeometry(8, 8, 72, 72);
    connect(logo, &QPushButton::clicked, this, open_home);
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("LbButton1");
    m_ok->setGeometry(width() - 93, top(5) - 2, 85, Line_Height(28));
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
