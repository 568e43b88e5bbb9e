/*
 * Registers the chooser that lets a Template cell open the template window, passing the working
 * mode, the visible table and the cell text.
 */
#include "mqtt/ui/mqtt_topic_window.h"

#include "mqtt/mqtt_topics.h"
#include "mqtt/ui/topic_template_window.h"
#include "tables/ui/rule_table_window.h"

namespace gx {

void Connect_Template_Window(RuleTableWindow &topics, TFTopicTemplate &template_window) {
    // The lambda keeps raw pointers, so both objects must outlive any use of the chooser.
    RuleTableWindow *window = &topics;
    TFTopicTemplate *templ = &template_window;
    topics.Set_Cell_Chooser(
        "TFTopicTemplate",
        [window, templ](QWidget *, const std::string &current) -> std::optional<std::string> {
            const auto *tables = dynamic_cast<const MQTTTopicTables *>(&window->Tables());
            // Tables of any other type fall back to working mode 1.
            const int mode = tables != nullptr ? tables->Working_Mode : 1;
            return templ->Show_Form_Topic(mode, window->Visible_Table(), current);
        });
}

} // namespace gx
