#include "widgets/document_watch.h"

#include "common/file_io.h"
#include "project/configuration_lock.h"
#include "project/guarded_save.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"
#include "widgets/window_title.h"

#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace gx {

namespace {

// "%s was changed on disk after this window read it ... Overwrite it ..., or reload it ...?"
constexpr int kTextChangedAtSave = 1621;
constexpr int kTextOverwrite = 1622;        // "Overwrite"
constexpr int kTextReload = 1623;           // "Reload"
constexpr int kTextChangedWhileOpen = 1624; // "%s was changed on disk ... Reload it? ..."
constexpr int kTextWindowHolder = 1625;     // "the configurator's window \"%s\""

enum class ChangedAnswer { Overwrite, Reload, Cancel };

// The question at a save over a changed document; Cancel is the default, so that Enter never
// overwrites another hand's work.
ChangedAnswer Ask_Overwrite_Or_Reload(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Warning, Message_Box_Title(parent), text, QMessageBox::NoButton,
                    parent);
    QPushButton *overwrite = box.addButton(QText(kTextOverwrite), QMessageBox::DestructiveRole);
    QPushButton *reload = box.addButton(QText(kTextReload), QMessageBox::ResetRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return ChangedAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return ChangedAnswer::Reload;
    return ChangedAnswer::Cancel;
}

} // namespace

std::string Window_Lock_Holder(const QWidget *window) {
    return Fill_Words(Text(kTextWindowHolder), {Utf8(window->windowTitle())});
}

DocumentWatch::DocumentWatch(QWidget *window, std::function<void()> reload)
    : QObject(window), m_window(window), m_reload(std::move(reload)),
      m_watcher(new QFileSystemWatcher(this)) {
    // The folder tells of a document replaced by a rename (every save of the program, and a
    // document made or removed); the file of a change written in place.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DocumentWatch::On_Disk_Change);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentWatch::On_Disk_Change);
}

void DocumentWatch::Loading(const std::filesystem::path &conf_dir,
                            const std::filesystem::path &document) {
    m_conf_dir = conf_dir;
    m_document = document;
    m_loaded = Stamp_Document(document);
    m_told = m_loaded;
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (conf_dir.empty() || document.empty())
        return;
    m_watcher->addPath(QPathText(conf_dir));
    if (m_loaded.present)
        m_watcher->addPath(QPathText(document));
}

QString DocumentWatch::Document_Name() const {
    return QPathText(m_document.filename());
}

void DocumentWatch::On_Disk_Change() {
    // A replaced file leaves the watch with its old inode: watch the new one.
    if (!m_document.empty() && m_watcher->files().isEmpty() && std::filesystem::exists(m_document))
        m_watcher->addPath(QPathText(m_document));
    if (m_busy || !m_window->isVisible() || m_document.empty() ||
        !Document_Changed_Since(m_document, m_told))
        return;
    m_told = Stamp_Document(m_document);
    m_busy = true;
    const bool reload = Ask_Yes_No(
        m_window, QUtf8(Fill_Words(Text(kTextChangedWhileOpen), {Utf8(Document_Name())})));
    m_busy = false;
    if (reload)
        m_reload();
}

bool DocumentWatch::Save(FunctionRef<Status()> write,
                         FunctionRef<QString(const QString &)> failure_text) {
    const std::string holder = Window_Lock_Holder(m_window);
    m_busy = true;
    bool overwrite = false;
    for (;;) {
        const GuardedSave saved = Save_Guarded(m_conf_dir, m_document, m_loaded, overwrite, holder,
                                               kWindowLockPatience, write);
        if (saved.end == GuardedSaveEnd::Saved) {
            m_loaded = saved.stamp;
            m_told = saved.stamp;
            m_busy = false;
            return true;
        }
        if (saved.end == GuardedSaveEnd::Failed) {
            m_busy = false;
            Show_Error(m_window, failure_text(QUtf8(saved.message)));
            return false;
        }
        // Asked without the lock: another writer is not kept waiting on the user's answer.
        const ChangedAnswer answer = Ask_Overwrite_Or_Reload(
            m_window, QUtf8(Fill_Words(Text(kTextChangedAtSave), {Utf8(Document_Name())})));
        if (answer == ChangedAnswer::Overwrite) {
            overwrite = true;
            continue;
        }
        m_told = Stamp_Document(m_document);
        m_busy = false;
        if (answer == ChangedAnswer::Reload)
            m_reload();
        return false;
    }
}

} // namespace gx
