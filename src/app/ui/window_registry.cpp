#include "app/ui/window_registry.h"

namespace gx {

void WindowRegistry::Add(const QString &name, QWidget *window, LanguageAware *texts) {
    if (!m_windows.contains(name))
        m_order.push_back(name);
    m_windows[name] = Entry{window, texts};
}

QWidget *WindowRegistry::Window(const QString &name) const {
    const auto it = m_windows.find(name);
    return it == m_windows.end() ? nullptr : it->second.window;
}

QDialog *WindowRegistry::Dialog(const QString &name) const {
    return qobject_cast<QDialog *>(Window(name));
}

void WindowRegistry::Change_Language() const {
    for (const QString &name : Language_Order()) {
        const auto it = m_windows.find(name);
        if (it != m_windows.end() && it->second.texts != nullptr)
            it->second.texts->Set_Lang();
    }
}

const std::vector<QString> &Language_Order() {
    static const std::vector<QString> order = {
        "TFZozerovFirmWare",  "TFNew_Project",          "TFOpenConf",
        "TFSoftOptions",      "TFBoot",                 "TFParGen",
        "TFOPC_UA_Server_Access", "TFSetAccess",        "TFBACnetSlaveSetAccess",
        "TFBACnet_Eng_Unit",  "TFReceiveCAN",           "TFTransmitCAN",
        "TFBACnetAccess",     "TFImportEDEFile",        "TFModbus_TCP_Master_Set_Access",
        "TFSet_PDO_Access",   "TFSet_SDO_Client_Access", "TFSet_SDO_Server_Access",
        "TFMQTT_Set_Topic",   "TFTopicTemplate",        "TFDNet",
        "TFDefOffset",        "TFDMXDefVal",            "TFReceiveJ1939",
        "TFTransmitJ1939",    "TFKNXAccess",            "TFReceiveNMEA",
        "TFTransmitNMEA",     "TFSNMPManagerAccess",    "TFSNMP_Trap_Access",
        "TFEtherNetIP_Master_Access", "TFEtherNEtIP_EDS", "TFProfinetFileName",
    };
    return order;
}

} // namespace gx
