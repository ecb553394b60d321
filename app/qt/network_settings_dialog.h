// The window's network settings dialog (网络设置), opened by the 网络 button on the tab row:
// the proxy, how many requests go to one host at once, how many a second, how long one read
// may take and how long a run may wait for busy hosts in all. 确定 keeps the values only when
// each is one a run can use (the ranges velmora-cli checks too); otherwise a line in the
// dialog says which value is refused and what it takes, and nothing changes.
#pragma once

#include "form/session.h"
#include "web/network_settings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace velmora {

class MainWindow;

class NetworkSettingsDialog final : public QDialog {
public:
    // Shows settings; on_chosen gets the values 确定 accepts.
    NetworkSettingsDialog(NetworkSettings const& settings,
        std::function<void(NetworkSettings const&)> on_chosen, QWidget* parent);

    // The values shown, when each is one a run can use; otherwise none, and the dialog's
    // message line names the first value refused.
    std::optional<NetworkSettings> Chosen();

private:
    void OnOk();

    std::function<void(NetworkSettings const&)> m_on_chosen;
    QLineEdit* m_proxy {nullptr};
    std::vector<QLineEdit*> m_numbers; // in the order of the number fields
    QLabel* m_message {nullptr};
};

// Reads the kept settings, uses them, and puts the button that opens the dialog on the
// window's tab row.
void InstallNetworkSettings(MainWindow& window, Session& session);

}
