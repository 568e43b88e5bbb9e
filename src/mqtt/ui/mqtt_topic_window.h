#pragma once

namespace gx {

class RuleTableWindow;
class TFTopicTemplate;

// Makes a double click on a Template cell of the MQTT topic editor (TFMQTT_Set_Topic) open the
// template window for that cell (Show_Form_Topic): the table of the visible page asks, OK puts
// the edited text into the cell.
void Connect_Template_Window(RuleTableWindow &topics, TFTopicTemplate &template_window);

} // namespace gx
