#include "app/ui/toolkit_language.h"

#include "text/language_code.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace gx {

namespace {

// The translation installed by Apply_Toolkit_Language (a child of the application) and the
// code it was loaded for.
struct InstalledTranslation {
    QPointer<QTranslator> translator;
    QString code;
};

InstalledTranslation &Installed() {
    static InstalledTranslation installed;
    return installed;
}

void Remove_Installed() {
    InstalledTranslation &installed = Installed();
    if (installed.translator) {
        QCoreApplication::removeTranslator(installed.translator);
        delete installed.translator;
    }
    installed.code.clear();
}

} // namespace

bool Apply_Toolkit_Language(const std::string &language) {
    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    const std::string_view code_view = Language_Code(language);
    const QString code =
        QString::fromUtf8(code_view.data(), static_cast<qsizetype>(code_view.size()));
    InstalledTranslation &installed = Installed();
    // Installing and removing a translation tells every widget that the language changed:
    // nothing to do when it stays.
    if (installed.translator && installed.code == code)
        return true;
    Remove_Installed();
    if (code.isEmpty())
        return false;
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed.translator = translator;
    installed.code = code;
    return true;
}

} // namespace gx
