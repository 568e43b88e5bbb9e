#pragma once

#include "bacnet/ede_import.h"
#include "widgets/chooser_dialog.h"

#include <filesystem>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gx {

class ColumnGridModel;
class GridView;

// The EDE import window (TFImportEDEFile): the objects of an EDE file with the boxes that say
// which to import, to read and to write, and the address of the device they belong to.
class TFImportEDEFile : public ChooserDialog {
    Q_OBJECT
public:
    explicit TFImportEDEFile(QWidget *parent);
    ~TFImportEDEFile() override;

    // What the next showing reads: the file and the BACnet type of the client tables.
    void Set_EDE_File(const std::filesystem::path &file, int bacnet_type);
    const EdeImportList &List() const { return m_list; }
    // The device's ID or IP address as typed (kept from one showing to the next).
    std::string ID_IP() const;

    // The controls; built when not done yet.
    GridView *Grid() const {
        Ensure_Controls();
        return m_view;
    }
    QLineEdit *E_ID_IP() const {
        Ensure_Controls();
        return m_e_id_ip;
    }

private:
    ChooserTexts Chooser_Texts() const override;
    // The table; the address field and the select buttons left of OK and Cancel.
    void Build_Content(QVBoxLayout *layout) override;
    void Add_Row_Controls(QHBoxLayout *row) override;
    void Set_Model_Texts() override;
    void Set_Content_Texts() override;
    void FormShow() override;
    void Cell_Edited(int row, int column);
    void Select_All(bool import);
    void Btn_OKClick() override;

    EdeImportList m_list;
    std::filesystem::path m_file;
    int m_bacnet_type = 0;

    QLabel *m_label_id_ip = nullptr;
    QLineEdit *m_e_id_ip = nullptr;
    GridView *m_view = nullptr;
    ColumnGridModel *m_model = nullptr;
    QPushButton *m_btn_select_all = nullptr;
    QPushButton *m_btn_unselect_all = nullptr;
};

} // namespace gx
