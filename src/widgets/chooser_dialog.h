#pragma once

#include <vector>

#include "widgets/deferred_dialog.h"
#include "widgets/language_aware.h"

#include <QSize>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

namespace gx {

class GridModel;
class GridView;

// Text-table numbers of the parts every chooser dialog has. -1 leaves a hint out.
struct ChooserTexts {
    int title = -1;       // the window title
    int description = -1; // L_SW_Desc, below the software code
    int ok = -1;
    int cancel = -1;
    int ok_hint = -1;
    int cancel_hint = -1;
};

// The skeleton of the small modal windows that let the user pick or fill in something for
// another window (an EDS connection, engineering unit, EDE objects, a topic template, DeviceNet
// offsets): the title area with the software code and a description, the window's own controls,
// a row with Btn_OK and Btn_Cancel at its right end (neither a default button: Enter belongs to
// the grids and fields), the texts from the text table again at every change of language, and
// FormShow at every show. The controls are built at the first show (DeferredDialog); the
// application's DialogPlacement puts the window back where it was left.
//
// A subclass builds its controls in Build_Content, gives its texts in the two text hooks and
// calls Set_Lang at the end of its constructor, once what the hooks read exists.
class ChooserDialog : public DeferredDialog, public LanguageAware {
    Q_OBJECT
public:
    // The title and the texts of the model (grid titles) now; those of the controls once they
    // are built.
    void Set_Lang() final;

protected:
    // `name` is the object name (the class name); `size` the size at the first show.
    ChooserDialog(const char *name, QSize size, QWidget *parent);

    virtual ChooserTexts Chooser_Texts() const = 0;
    // The window's own controls, between the title area and the button row.
    virtual void Build_Content(QVBoxLayout *layout) = 0;
    // Controls at the left end of the button row; none by default.
    virtual void Add_Row_Controls(QHBoxLayout *row) { (void)row; }
    // Texts that need no control (grid titles): at every Set_Lang.
    virtual void Set_Model_Texts() {}
    // Texts of the controls of Build_Content and Add_Row_Controls: once they are built.
    virtual void Set_Content_Texts() {}
    // At every show that the program asks for (not one the window system makes).
    virtual void FormShow() {}
    // OK: closes the window with OK unless a subclass checks first.
    virtual void Btn_OKClick();

    // A grid named `name` over `model` (not owned), a child of `parent`.
    GridView *Make_Grid(const char *name, GridModel *model, QWidget *parent);

    void showEvent(QShowEvent *event) override;

private:
    void Build_Controls() final;
    void Set_Control_Texts();

    QLabel *m_l_sw_desc = nullptr;
    std::vector<GridView *> m_grids; // children of the window, made by Make_Grid
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace gx
