/*
 * Builds the network settings dialog from one table of number fields and applies what it accepts.
 * The constructor pushes one edit per table entry into m_numbers, so m_numbers[i] and
 * NumberFields[i] name the same setting, and Chosen reads and checks the edits by those indexes.
 * InstallNetworkSettings wires a tab-row button to a fresh dialog whose callback keeps and applies
 * the accepted values.
 */
#include "app/qt/network_settings_dialog.h"

#include "app/qt/kept_network_settings.h"
#include "app/qt/main_window.h"
#include "web/proxy_setting.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int ProxyFieldWidth = 340;
constexpr int NumberFieldWidth = 80;

// member points at the NetworkSettings field that the edit shows and sets; note follows the range
// text directly, so it brings its own comma.
struct NumberField {
    char const* label;
    char const* object_name;
    int NetworkSettings::*member;
    WholeNumberRange range;
    char const* note; // after the range
};

// Entry order is both the row order on screen and the index order that Chosen relies on.
NumberField const NumberFields[] = {
    {"每主机同时请求数", "编辑框同时请求数", &NetworkSettings::connections_per_host, ConnectionsRange, ""},
    {"每秒请求数", "编辑框每秒请求数", &NetworkSettings::requests_per_second, RateRange,
        "，0：按服务器的繁忙回复调整"},
    {"单次读取时限（秒）", "编辑框读取时限", &NetworkSettings::read_time_limit_seconds, ReadLimitRange, ""},
    {"繁忙等待总时长（秒）", "编辑框等待总时长", &NetworkSettings::wait_budget_seconds, WaitBudgetRange,
        "，0：服务器繁忙即读取失败"},
};

// Lowest 1 and highest 8 give "1 到 8", which is shown beside the field and in its refusal message.
QString RangeText(WholeNumberRange range)
{
    return QStringLiteral("%1 到 %2").arg(range.lowest).arg(range.highest);
}

}

NetworkSettingsDialog::NetworkSettingsDialog(
    NetworkSettings const& settings, std::function<void(NetworkSettings const&)> on_chosen, QWidget* parent)
    : QDialog(parent)
    , m_on_chosen(std::move(on_chosen))
{
    setObjectName(QStringLiteral("网络设置"));
    setWindowTitle(QStringLiteral("网络设置"));
    auto* form = new QFormLayout;

    m_proxy = new QLineEdit(QString::fromStdString(settings.proxy), this);
    m_proxy->setObjectName(QStringLiteral("编辑框代理"));
    m_proxy->setMinimumWidth(ProxyFieldWidth);
    m_proxy->setPlaceholderText(QStringLiteral("空：按 http_proxy 等环境变量"));
    form->addRow(QStringLiteral("代理地址"), m_proxy);
    form->addRow(
        QString(), new QLabel(QStringLiteral("http://、https:// 或 socks5h://，可带 用户名:密码@"), this));

    for (NumberField const& field : NumberFields) {
        auto* edit = new QLineEdit(QString::number(settings.*field.member), this);
        edit->setObjectName(QString::fromUtf8(field.object_name));
        edit->setFixedWidth(NumberFieldWidth);
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(RangeText(field.range) + QString::fromUtf8(field.note), this));
        row->addStretch();
        form->addRow(QString::fromUtf8(field.label), row);
        m_numbers.push_back(edit);
    }

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("标签网络设置提示"));
    m_message->setStyleSheet(QStringLiteral("color: #c00000"));
    m_message->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

// Checks the proxy first, then the numbers in table order, and stops at the first refusal, so only
// that one is named. An empty proxy passes and leaves the choice to the environment variables;
// success clears any earlier message.
std::optional<NetworkSettings> NetworkSettingsDialog::Chosen()
{
    NetworkSettings chosen;
    QString const proxy = m_proxy->text().trimmed();
    if (!proxy.isEmpty() && !IsProxyAddress(proxy.toStdString())) {
        m_message->setText(
            QStringLiteral("代理地址须以 http://、https:// 或 socks5h:// 开头（空：按环境变量）。"));
        return std::nullopt;
    }
    chosen.proxy = proxy.toStdString();
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        NumberField const& field = NumberFields[i];
        auto const number = WholeNumberIn(field.range, m_numbers[i]->text().trimmed().toStdString());
        if (!number) {
            m_message->setText(QString::fromUtf8(field.label) + QStringLiteral("须为 ")
                + RangeText(field.range)
                + QStringLiteral(" 之间的整数，不能是“%1”。").arg(m_numbers[i]->text()));
            return std::nullopt;
        }
        chosen.*field.member = *number;
    }
    m_message->clear();
    return chosen;
}

void NetworkSettingsDialog::OnOk()
{
    // On a refusal the dialog stays open with its message showing, and the callback is not called.
    if (auto chosen = Chosen()) {
        m_on_chosen(*chosen);
        accept();
    }
}

void InstallNetworkSettings(MainWindow& window, Session& session)
{
    // The kept settings take effect at start, even if the dialog is never opened.
    UseNetworkSettings(session, ReadNetworkSettings());
    auto* button = new QPushButton(QStringLiteral("网络"), &window);
    button->setObjectName(QStringLiteral("按钮网络设置"));
    button->setToolTip(QStringLiteral("网络设置：代理、请求速度与时限"));
    window.PlaceOnTabRow(*button);
    // window and session are captured by reference, so both must outlive the button; each click
    // shows session.network as it is at that moment.
    QObject::connect(button, &QPushButton::clicked, &window, [&window, &session] {
        auto* dialog = new NetworkSettingsDialog(
            session.network,
            [&session](NetworkSettings const& chosen) {
                KeepNetworkSettings(chosen);
                UseNetworkSettings(session, chosen);
            },
            &window);
        // Each dialog frees itself when it closes, and open() shows it window-modal without
        // blocking the click handler.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

}
