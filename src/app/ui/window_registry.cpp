#include "app/ui/window_registry.h"

#include "app/editor_registry.h"
#include "widgets/mnemonics.h"

namespace gx {

void WindowRegistry::Add(const QString &name, QWidget *window, LanguageAware *texts) {
    if (!m_windows.contains(name))
        m_order.push_back(name);
    m_windows[name] = Entry{window, texts};
    Give_Mnemonics(window);
}

QWidget *WindowRegistry::Window(const QString &name) const {
    const auto it = m_windows.find(name);
    return it == m_windows.end() ? nullptr : it->second.window;
}

QDialog *WindowRegistry::Dialog(const QString &name) const {
    return qobject_cast<QDialog *>(Window(name));
}

void WindowRegistry::Change_Language() const {
    for (std::string_view window : gx::Language_Order()) {
        const auto it = m_windows.find(QString::fromUtf8(window.data(), window.size()));
        if (it != m_windows.end() && it->second.texts != nullptr)
            it->second.texts->Set_Lang();
    }
    // The keys of the shown windows follow their new captions now; a hidden window chooses
    // when it shows.
    for (const auto &[name, entry] : m_windows)
        Refresh_Mnemonics(entry.window);
}

} // namespace gx
