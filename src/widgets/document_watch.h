#pragma once

#include "common/function_ref.h"
#include "common/result.h"
#include "project/document_stamp.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

class QFileSystemWatcher;
class QWidget;

namespace gx {

// What an editing window keeps of the document it edits, so that another hand's change (a
// second window, `gx114 table import`, a script) is never overwritten unasked: the stamp of
// what the window loaded, a watch on the document while the window shows (as text editors do:
// a change on disk offers to reload), and the save under the configuration's lock, which asks
// before it replaces a document that changed since it was loaded.
class DocumentWatch : public QObject {
    Q_OBJECT
public:
    // `window` is the parent and the owner of the questions; `reload` reads the document into
    // the window again (the window's show).
    DocumentWatch(QWidget *window, std::function<void()> reload);

    // Before the window reads its document: what it reads now is what a save must find.
    void Loading(const std::filesystem::path &conf_dir, const std::filesystem::path &document);

    // Writes the document with `write` while holding the configuration's lock. A document
    // changed on disk since it was loaded is overwritten only when the user chooses so; the
    // user may reload it instead (the window's edits are then dropped). A failure is shown as
    // `failure_text` makes it of the reason. True when written.
    bool Save(FunctionRef<Status()> write, FunctionRef<QString(const QString &)> failure_text);

private:
    void On_Disk_Change();
    QString Document_Name() const;

    QWidget *m_window; // the parent, not owned
    std::function<void()> m_reload;
    QFileSystemWatcher *m_watcher; // a child
    std::filesystem::path m_conf_dir;
    std::filesystem::path m_document;
    DocumentStamp m_loaded; // what the window read
    DocumentStamp m_told;   // the last content the user was told of (or loaded)
    bool m_busy = false;    // a question or a save of this watch is under way
};

// How a window names itself as the holder of a configuration's lock, for the message of a
// writer that waits for it in vain ("the configurator's window ...").
std::string Window_Lock_Holder(const QWidget *window);

} // namespace gx
