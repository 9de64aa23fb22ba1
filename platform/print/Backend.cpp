#include "Backend.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>

#include "Printer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <zlib.h>

namespace print {

PrintError::PrintError(QString description) : description_(std::move(description)), what_(description_.toUtf8()) {}

namespace {

// Qt's PDF writer (also behind the printer) takes two 10 MB buffers to
// compress each page. With the C library's adaptive limits they are mapped
// anew and handed back to the system on every page: on a report of a
// thousand pages that churn cost more than the drawing. The heap keeps
// them instead (what it holds free stays under the trim limit).
void keepPageBuffers() {
#if defined(__GLIBC__)
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return true;
  }();
  Q_UNUSED(done);
#endif
}

// Qt's PDF writer deflates each page's content at zlib's default level
// (6) as the page ends, on the thread that draws. A report's page is a
// couple of hundred kilobytes of text operators so alike that level 3
// packs them almost as tightly, in well under half the time: while this
// thread draws a document, streams that ask for the default level get 3.
// The flag is this thread's own, so other threads (and this one outside a
// drawing) compress exactly as they asked; see deflateInit_() below.
thread_local int drawingDeflateLevel = Z_DEFAULT_COMPRESSION;
constexpr int PageStreamLevel = 3;

class FastPageStreams {
 public:
  FastPageStreams() : previous_(std::exchange(drawingDeflateLevel, PageStreamLevel)) {}
  ~FastPageStreams() { drawingDeflateLevel = previous_; }
  FastPageStreams(const FastPageStreams&) = delete;
  FastPageStreams& operator=(const FastPageStreams&) = delete;

 private:
  int previous_;
};

// The pages of a document in order. A laid-out report's pages are put
// together (measured, shaped, cut to their columns) on threads of their own
// a couple of pages ahead, while this thread draws and the PDF writer
// compresses the ones before: the same pages, in less time. Putting a page
// together costs about what drawing it does, so a few threads share the
// pages (each its own, in turn) where the machine has the cores.
class PagesInOrder {
 public:
  explicit PagesInOrder(const Document& doc) : doc_(doc) {
    if (!doc.source || doc.pageCount() < 2 || !doc.source->forAnotherThread()) return;
    const qsizetype workers =
        std::clamp<qsizetype>(QThread::idealThreadCount() - 1, 1, std::min(MaxWorkers, doc.pageCount()));
    spent_.resize(workers);
    for (qsizetype w = 0; w < workers; ++w) {
      workers_.emplace_back(QThread::create([this, w, workers] { putTogether(w, workers); }));
      workers_.back()->start();
    }
  }
  ~PagesInOrder() {
    if (workers_.empty()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (const auto& w : workers_) w->wait();
  }

  Page next() {
    if (workers_.empty()) return doc_.page(taken_++);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_.contains(taken_) || failedAt_ == taken_; });
    // A page another thread could not put together fails the printing
    // here, after the pages before it, as it would have on this thread.
    if (!ready_.contains(taken_)) std::rethrow_exception(failure_);
    Page page = std::move(ready_[taken_]);
    ready_.erase(taken_);
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return page;
  }

  // A page drawn. Its items were made on the thread that put it together,
  // in that thread's share of the heap: that thread lets go of them, while
  // this one goes on drawing, where freeing them here would wait on it.
  void drawn(qsizetype index, Page&& page) {
    if (workers_.empty()) return;
    std::lock_guard lock(mutex_);
    spent_[index % qsizetype(spent_.size())].push_back(std::move(page));
  }

 private:
  static constexpr qsizetype Ahead = 2;  // pages ready per thread
  static constexpr qsizetype MaxWorkers = 3;

  // Puts together pages first, first + step, ... while they are wanted.
  void putTogether(qsizetype first, qsizetype step) {
    qsizetype i = first;
    try {
      // Made here, so that its fonts belong to this thread.
      const std::unique_ptr<PageSource> source = doc_.source->forAnotherThread();
      for (; i < doc_.pageCount(); i += step) {
        std::vector<Page> spent;
        {
          std::lock_guard lock(mutex_);
          spent.swap(spent_[first]);
        }
        spent.clear();
        Page page = source->page(i);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || i < taken_ + Ahead * step; });
        if (stop_) return;
        ready_.emplace(i, std::move(page));
        lock.unlock();
        changed_.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (i < failedAt_) {
          failedAt_ = i;
          failure_ = std::current_exception();
        }
      }
      changed_.notify_all();
    }
  }

  const Document& doc_;
  qsizetype taken_ = 0;  // the next page drawn
  std::vector<std::unique_ptr<QThread>> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<qsizetype, Page> ready_;
  std::vector<std::vector<Page>> spent_;  // drawn pages, by the thread that made them
  qsizetype failedAt_ = std::numeric_limits<qsizetype>::max();  // the first page that failed
  std::exception_ptr failure_;
  bool stop_ = false;
};

}  // namespace

void RenderDocument(const Document& doc, QPagedPaintDevice& device) {
  keepPageBuffers();
  const FastPageStreams fast;
  QPainter painter;
  if (!painter.begin(&device)) throw PrintError(QStringLiteral("Não foi possível iniciar a impressão."));
  const double scale = device.logicalDpiX() / TwipsPerInch;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // One page at a time: a report's pages are put together as they are drawn.
  PagesInOrder pages(doc);
  for (qsizetype i = 0; i < doc.pageCount(); ++i) {
    if (i > 0 && !device.newPage()) {
      painter.end();
      throw PrintError(QStringLiteral("Não foi possível começar uma nova página."));
    }
    painter.save();
    painter.scale(scale, scale);
    Page page = pages.next();
    PaintPage(painter, page);
    pages.drawn(i, std::move(page));
    painter.restore();
  }
  if (!painter.end()) throw PrintError(QStringLiteral("A impressão não pôde ser concluída."));
}

QSizeF PrintableTwips(const QPageLayout& layout) {
  return layout.paintRect(QPageLayout::Point).size() * TwipsPerPoint;
}

QPageLayout DefaultPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                     QPageLayout::Inch);
}

QString PdfFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  return QDir(docs).filePath(QStringLiteral("Balcora/Impressos"));
}

// ---- PDF ------------------------------------------------------------------

PdfBackend::PdfBackend(QString folder, QString prefix) : folder_(std::move(folder)), prefix_(std::move(prefix)) {}

QSizeF PdfBackend::pageSize() const { return PrintableTwips(DefaultPageLayout()); }

void PdfBackend::WriteFile(const Document& doc, const QString& path) {
  {
    QPdfWriter writer(path);
    writer.setPageLayout(DefaultPageLayout());
    writer.setResolution(600);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Balcora"));
    RenderDocument(doc, writer);
  }
  if (QFileInfo(path).size() <= 0)
    throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path)));
}

void PdfBackend::Send(const Document& doc) {
  QDir dir(folder_);
  if (!dir.mkpath(QStringLiteral(".")))
    throw PrintError(
        QStringLiteral("Não foi possível criar a pasta %1 para salvar o documento.").arg(QDir::toNativeSeparators(folder_)));
  const QString stem = prefix_ + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = dir.filePath(stem + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
  WriteFile(doc, path);
  lastPath_ = path;
}

QString PdfBackend::lastNotice() const {
  if (lastPath_.isEmpty()) return {};
  return QStringLiteral("Nenhuma impressora encontrada. O documento foi salvo em: %1").arg(QDir::toNativeSeparators(lastPath_));
}

// ---- the system's printer -------------------------------------------------

SystemBackend::SystemBackend() = default;

QSizeF SystemBackend::pageSize() const {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return PrintableTwips(DefaultPageLayout());
  QPrinter printer(info, QPrinter::HighResolution);
  const QSizeF size = PrintableTwips(printer.pageLayout());
  return size.isEmpty() ? PrintableTwips(DefaultPageLayout()) : size;
}

void SystemBackend::Send(const Document& doc) {
  lastPath_.clear();
  notice_.clear();
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  QString refused;
  if (!info.isNull()) {
    try {
      QPrinter printer(info, QPrinter::HighResolution);
      printer.setDocName(doc.title);
      RenderDocument(doc, printer);
      return;
    } catch (const PrintError& e) {
      refused = QStringLiteral("A impressora %1 não aceitou o documento (%2).").arg(info.printerName(), e.description());
    }
  }
  PdfBackend pdf(PdfFolder());
  pdf.Send(doc);
  lastPath_ = pdf.lastOutputPath();
  notice_ = refused.isEmpty()
                ? pdf.lastNotice()
                : refused + QStringLiteral(" O documento foi salvo em: ") + QDir::toNativeSeparators(lastPath_);
}

// ---- recording --------------------------------------------------------------

RecordingBackend::RecordingBackend(QSizeF pageSize)
    : pageSize_(pageSize.isEmpty() ? PrintableTwips(DefaultPageLayout()) : pageSize) {}

void RecordingBackend::Send(const Document& doc) {
  if (!failure_.isEmpty()) {
    const QString f = std::exchange(failure_, QString());
    throw PrintError(f);
  }
  documents_ << doc.whole();
}

QList<Page> RecordingBackend::pages() const {
  QList<Page> out;
  for (const Document& d : documents_) out << d.pages;
  return out;
}

QStringList RecordingBackend::texts() const {
  QStringList out;
  for (const Page& p : pages()) out << p.texts();
  return out;
}

ScopedBackend::ScopedBackend(Backend& backend) : previous_(&DefaultPrinter().backend()) {
  DefaultPrinter().SetBackend(&backend);
}

ScopedBackend::~ScopedBackend() { DefaultPrinter().SetBackend(previous_); }

}  // namespace print

// zlib's own deflateInit_() is exactly deflateInit2_() with the default
// window, memory level and strategy; this one, which the program's loader
// puts before the library's for every caller (Qt's PDF writer included),
// does the same, only with the level the drawing thread chose in place of
// the default one. It keeps no state of its own: safe from any thread, and
// a stream it starts is an ordinary zlib stream that any inflater reads.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size) {
  if (level == Z_DEFAULT_COMPRESSION) level = print::drawingDeflateLevel;
  constexpr int DefaultMemLevel = 8;  // zlib's DEF_MEM_LEVEL
  return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, DefaultMemLevel, Z_DEFAULT_STRATEGY, version, stream_size);
}
