/*
 * Holds the single AppState, built on the first call to App and shared afterwards.
 */
#include "project/app_state.h"

namespace gx {

AppState &App() {
    static AppState state;
    return state;
}

} // namespace gx
