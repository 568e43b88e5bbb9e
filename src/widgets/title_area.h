#pragma once

class QBoxLayout;
class QLabel;
class QWidget;

namespace gx {

// The title area every window shows: the software code in large grey letters (L_SW_Code)
// and a bold description below it (L_SW_Desc).
struct TitleArea {
    QLabel *sw_code = nullptr; // owned by the parent widget
    QLabel *sw_desc = nullptr; // owned by the parent widget
};

TitleArea Make_Title_Area(QWidget *parent);
// The title area of a window laid out from the top: the running model's software code and the
// description label (its text is the window's), both added to `layout`.
TitleArea Add_Title_Area(QWidget *parent, QBoxLayout *layout);

} // namespace gx
