#pragma once
#include <QList>
#include <QNetworkInformation>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>

// The embedded web browser control: a window's area that shows the page at
// a full address ("host/path/Page.php?Key=value"; without a scheme the page
// is asked for by http). Which browser draws the pages is the backend's
// choice: the program's is the desktop's web engine where the build has it,
// tests put a recorder in its place.
namespace web {

// What draws pages inside one WebBrowser.
class View {
 public:
  virtual ~View() = default;
  virtual QWidget* widget() = 0;
  virtual void Navigate(const QUrl& url) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::unique_ptr<View> CreateView(QWidget* parent) = 0;
};

class WebBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit WebBrowser(QWidget* parent = nullptr);
  ~WebBrowser() override;

  // Asks for the page at the address, returning at once; the page arrives
  // while the window system runs.
  void Navigate(const QString& address);
  // The address asked for last ("" before the first).
  QString LocationURL() const { return location_; }

 private:
  std::unique_ptr<View> view_;
  QString location_;
};

// The address as a URL: "http://" in front when it has no scheme.
QUrl AddressToUrl(const QString& address);

// A backend that draws no page: the view says which address was asked for.
// The program's backend where no web engine is there (a build without it, a
// session without a screen).
class PlaceholderBackend : public Backend {
 public:
  std::unique_ptr<View> CreateView(QWidget* parent) override;
};

// The backend browsers made from now on get. nullptr puts the program's own
// back: the web engine when the build has it and there is a screen to draw
// on, else the placeholder.
void SetBackend(Backend* backend);
Backend& CurrentBackend();

// Registers the web engine as the program's own backend (done by the program
// at start when the build has it; see WebEngine.h).
void SetProgramBackend(Backend* backend);

// One page request seen by the recorder.
struct Request {
  QString browser;  // "<window>.<control>" of the browser asked
  QString address;  // as given to Navigate
};

// Records every request of the browsers made while it is the backend, and
// draws nothing.
class RecordingBackend : public Backend {
 public:
  std::unique_ptr<View> CreateView(QWidget* parent) override;
  const QList<Request>& requests() const { return requests_; }
  QStringList addresses() const;
  void clear() { requests_.clear(); }

 private:
  friend class RecordingView;
  QList<Request> requests_;
};

class ScopedRecording : public RecordingBackend {
 public:
  ScopedRecording();
  ~ScopedRecording() override;

 private:
  Backend* previous_;
};

// Whether the pages may be reached: false only when the system's network
// information says it is disconnected (true when it can't tell, or when it
// sees a local network only). Tests may fix what the system says while a
// ScopedInternetState lives.
bool InternetConnected();

class ScopedInternetState {
 public:
  // Online when connected, else disconnected.
  explicit ScopedInternetState(bool connected);
  explicit ScopedInternetState(QNetworkInformation::Reachability systemSays);
  ~ScopedInternetState();

 private:
  int previous_;
};

}  // namespace web
