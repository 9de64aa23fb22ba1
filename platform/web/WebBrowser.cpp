/*
 * Chooses what draws web pages inside each WebBrowser and lets tests fix the backend and the
 * internet state. CurrentBackend uses the backend installed by SetBackend or ScopedRecording
 * first. Failing that, it uses the program's backend when a screen exists, and otherwise a
 * placeholder that only shows a label. A WebBrowser takes its view once, at construction, so a
 * later backend change affects only browsers made afterwards. RecordingBackend stores each
 * navigation's browser name and address for tests. InternetConnected uses a fixed reachability
 * when ScopedInternetState set one, and otherwise QNetworkInformation.
 */
#include "WebBrowser.h"

#include <QGuiApplication>
#include <QLabel>
#include <QNetworkInformation>
#include <QVBoxLayout>

namespace web {

namespace {

// Installed backend, which takes precedence over the program's backend and over the screen check.
Backend*& installed() {
  static Backend* backend = nullptr;
  return backend;
}

Backend*& program() {
  static Backend* backend = nullptr;
  return backend;
}

// -1: ask the system; else the reachability a test fixed.
int& fixedInternetState() {
  // Holds a QNetworkInformation::Reachability value as an int.
  static int state = -1;
  return state;
}

class PlaceholderView : public View {
 public:
  // The label is created with the browser as its Qt parent, which owns it.
  explicit PlaceholderView(QWidget* parent) : label_(new QLabel(parent)) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setText(QStringLiteral("Nenhum navegador disponível para mostrar a página."));
  }
  QWidget* widget() override { return label_; }
  // User info is removed too, alongside the query.
  void Navigate(const QUrl& url) override {
    // The host and page only: the query may hold a password.
    label_->setText(QStringLiteral("Nenhum navegador disponível para mostrar a página %1.")
                        .arg(url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
  }

 private:
  QLabel* label_;
};

QString browserName(const QWidget* browser) {
  const QWidget* window = browser->window();
  // For a window named "Principal" holding a browser named "site", this gives "Principal.site";
  // unnamed widgets give ".".
  return (window ? window->objectName() : QString()) + QLatin1Char('.') + browser->objectName();
}

}  // namespace

class RecordingView : public View {
 public:
  RecordingView(RecordingBackend& backend, QWidget* browser) : backend_(backend), browser_(browser), widget_(new QWidget(browser)) {}
  QWidget* widget() override { return widget_; }
  void Navigate(const QUrl& url) override {
    // Records what the browser reports as LocationURL, not the converted url, and assumes browser_
    // is the WebBrowser that created this view.
    backend_.requests_ << Request{browserName(browser_), static_cast<WebBrowser*>(browser_)->LocationURL()};
    Q_UNUSED(url);
  }

 private:
  RecordingBackend& backend_;
  QWidget* browser_;
  QWidget* widget_;
};

QUrl AddressToUrl(const QString& address) {
  const QString text = address.trimmed();
  const bool hasScheme = text.contains(QStringLiteral("://"));
  return QUrl(hasScheme ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
}

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The backend is fixed for this browser at this point.
  view_ = CurrentBackend().CreateView(this);
  layout->addWidget(view_->widget());
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString& address) {
  // Keeps the address as given, before it is converted to a URL.
  location_ = address;
  view_->Navigate(AddressToUrl(address));
}

std::unique_ptr<View> PlaceholderBackend::CreateView(QWidget* parent) { return std::make_unique<PlaceholderView>(parent); }

void SetBackend(Backend* backend) { installed() = backend; }

void SetProgramBackend(Backend* backend) { program() = backend; }

Backend& CurrentBackend() {
  if (installed()) return *installed();
  // Without a screen there is nothing to draw pages on.
  const QString platform = QGuiApplication::platformName();
  // The "offscreen" and "minimal" platforms count as having no screen.
  const bool screen = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  if (program() && screen) return *program();
  // One placeholder is shared by every caller.
  static PlaceholderBackend placeholder;
  return placeholder;
}

std::unique_ptr<View> RecordingBackend::CreateView(QWidget* parent) { return std::make_unique<RecordingView>(*this, parent); }

QStringList RecordingBackend::addresses() const {
  QStringList list;
  for (const Request& r : requests_) list << r.address;
  return list;
}

// The destructor puts back whatever was installed before, so recordings can nest.
ScopedRecording::ScopedRecording() : previous_(installed()) { installed() = this; }

ScopedRecording::~ScopedRecording() { installed() = previous_; }

bool InternetConnected() {
  using R = QNetworkInformation::Reachability;
  R reachability = R::Unknown;
  // A state fixed by ScopedInternetState is used as it is, without asking the system.
  if (fixedInternetState() >= 0)
    reachability = R(fixedInternetState());
  else if (QNetworkInformation::instance() ||
           QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    reachability = QNetworkInformation::instance()->reachability();
  // Only a system that says it is disconnected is taken at its word: one
  // that cannot tell (no network information on this desktop) or sees only
  // a local network leaves it to the page, which shows what the browser
  // meets.
  return reachability != R::Disconnected;
}

// true maps to Online and false to Disconnected.
ScopedInternetState::ScopedInternetState(bool connected)
    : ScopedInternetState(connected ? QNetworkInformation::Reachability::Online
                                    : QNetworkInformation::Reachability::Disconnected) {}

// The previous fixed state, -1 included, comes back on destruction.
ScopedInternetState::ScopedInternetState(QNetworkInformation::Reachability systemSays)
    : previous_(fixedInternetState()) {
  fixedInternetState() = int(systemSays);
}

ScopedInternetState::~ScopedInternetState() { fixedInternetState() = previous_; }

}  // namespace web
