#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <exception>
#include <functional>

#include "Document.h"

class QPagedPaintDevice;

namespace print {

// A printing failure with a Portuguese description the windows can show
// ("Erro: " + description() ...). Thrown by EndDoc, PrintForm and the report
// runner; nothing in this layer ends the program on it.
class PrintError : public std::exception {
 public:
  explicit PrintError(QString description);
  const QString& description() const { return description_; }
  const char* what() const noexcept override { return what_.constData(); }

 private:
  QString description_;
  QByteArray what_;
};

// Where finished documents go. The printer lays out pages against
// pageSize() and hands each ended document to Send().
class Backend {
 public:
  virtual ~Backend() = default;
  // The printable area in twips.
  virtual QSizeF pageSize() const = 0;
  // Sends a finished document; throws PrintError when it can't.
  virtual void Send(const Document& doc) = 0;
  // The file the last document was written to, when it went to a file.
  virtual QString lastOutputPath() const { return {}; }
  // What the user should be told about the last document (empty when it
  // simply went to the printer).
  virtual QString lastNotice() const { return {}; }
};

// Paints a whole document on a printer or PDF writer, one device page per
// page, scaled from twips to the device's resolution.
void RenderDocument(const Document& doc, QPagedPaintDevice& device);

// The printable area of a page layout, in twips.
QSizeF PrintableTwips(const QPageLayout& layout);

// The layout of the PDF fallback: A4 portrait with quarter-inch margins,
// about what a shop's laser printer leaves.
QPageLayout DefaultPageLayout();

// Writes each document as a PDF file in `folder` (created when missing),
// named "<prefix>-yyyyMMdd-HHmmss.pdf" (a suffix keeps names unique).
class PdfBackend : public Backend {
 public:
  explicit PdfBackend(QString folder, QString prefix = QStringLiteral("Impresso"));
  QSizeF pageSize() const override;
  void Send(const Document& doc) override;
  QString lastOutputPath() const override { return lastPath_; }
  QString lastNotice() const override;

  // Writes one document to an explicit file (the preview's "save as").
  static void WriteFile(const Document& doc, const QString& path);

 private:
  QString folder_;
  QString prefix_;
  QString lastPath_;
};

// The system's default printer when there is one; otherwise (or when the
// printer refuses the job) a PDF file in PdfFolder(), and the notice tells
// the user where it is.
class SystemBackend : public Backend {
 public:
  SystemBackend();
  QSizeF pageSize() const override;
  void Send(const Document& doc) override;
  QString lastOutputPath() const override { return lastPath_; }
  QString lastNotice() const override { return notice_; }

 private:
  QString lastPath_;
  QString notice_;
};

// Where printed documents are saved when there is no printer:
// <Documents>/Balcora/Impressos.
QString PdfFolder();

// Keeps every ended document, with all its pages held whole, so tests can
// read what was printed.
class RecordingBackend : public Backend {
 public:
  // A4 portrait less quarter-inch margins, as the PDF fallback.
  explicit RecordingBackend(QSizeF pageSize = {});
  QSizeF pageSize() const override { return pageSize_; }
  void Send(const Document& doc) override;

  const QList<Document>& documents() const { return documents_; }
  // The pages of every document sent, in order.
  QList<Page> pages() const;
  // Every text printed, in order, across documents and pages.
  QStringList texts() const;
  void clear() { documents_.clear(); }
  // Makes the next Send fail with this description (once).
  void failNextSend(QString description) { failure_ = std::move(description); }

 private:
  QSizeF pageSize_;
  QList<Document> documents_;
  QString failure_;
};

// Installs a backend into the global printer for the scope's lifetime and
// puts the previous one back afterwards. Any document in progress is
// dropped on both changes.
class ScopedBackend {
 public:
  explicit ScopedBackend(Backend& backend);
  ~ScopedBackend();
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;

 private:
  Backend* previous_;
};

// A recording backend that is the global printer's backend while it lives:
//   print::ScopedRecording rec;  ...  rec.texts()
class ScopedRecording : public RecordingBackend {
 public:
  explicit ScopedRecording(QSizeF pageSize = {}) : RecordingBackend(pageSize), scope_(*this) {}

 private:
  ScopedBackend scope_;
};

// Called after each document that did not go straight to a printer, with
// the text to show (the application shows it in a message box). Without a
// handler the text goes to the log.
using NoticeHandler = std::function<void(const QString& notice)>;
void SetNoticeHandler(NoticeHandler handler);

}  // namespace print
