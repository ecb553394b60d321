/*
 * Tracks the one active start button and enables or disables every button in StartButtons to
 * match.
 */
#include "form/run_gate.h"

namespace velmora {

bool RunGate::TryBegin(Form& form, Control start_button)
{
    if (m_active_button)
        return false;
    m_active_button = start_button;
    for (Control button : StartButtons) {
        // The starting button keeps its state; HoldStopped disables it later.
        if (button != start_button)
            form.SetEnabled(button, false);
    }
    return true;
}

void RunGate::HoldStopped(Form& form, Control start_button)
{
    // A stop for any button other than the active one changes nothing.
    if (m_active_button == start_button)
        form.SetEnabled(start_button, false);
}

void RunGate::End(Form& form)
{
    m_active_button.reset();
    for (Control button : StartButtons)
        form.SetEnabled(button, true);
}

}
