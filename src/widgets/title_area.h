#pragma once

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

} // namespace gx
