#pragma once

#include "widgets/language_aware.h"

#include <QDialog>
#include <QString>

#include <map>
#include <vector>

namespace gx {

// Every window of the program, created once at start, found by its class name ("TFParGen").
// The registry also runs Change_Language: each window's Set_Lang in the program's fixed order.
// Every registered window keeps keyboard mnemonics on its captions (Give_Mnemonics), so that a
// caption added to a window, in any language, gets its key without work of its own.
class WindowRegistry {
public:
    // `window` is owned by the Qt parent it was created with; `texts` may be null for a window
    // with fixed texts. Non-owning pointers.
    void Add(const QString &name, QWidget *window, LanguageAware *texts);

    QWidget *Window(const QString &name) const;
    QDialog *Dialog(const QString &name) const;
    template <typename T> T *Get(const QString &name) const {
        return qobject_cast<T *>(Window(name));
    }
    // Shows the editor `name` modally with the cursor on row `row` of table `table` (a window
    // that cannot be opened at a row opens as it would); false when no such dialog exists.
    bool Open_At_Row(const QString &name, int table, int row) const;
    // Names in creation order.
    const std::vector<QString> &Creation_Order() const { return m_order; }

    // Runs Set_Lang of every registered window with texts, in the language order.
    void Change_Language() const;

private:
    struct Entry {
        QWidget *window = nullptr;      // not owned
        LanguageAware *texts = nullptr; // not owned
    };
    std::map<QString, Entry> m_windows;
    std::vector<QString> m_order;
};

} // namespace gx
