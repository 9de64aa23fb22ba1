#pragma once
// Another station of the shop: a process of its own (finance_caixa_estacao,
// see there for its modes) that drives a cash-register window on the shop's
// folder, says what it shows and waits for a signal where the mode says.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QtDebug>

class Estacao {
 public:
  explicit Estacao(const QStringList& args,
                   const QString& programa = QCoreApplication::applicationDirPath() + QStringLiteral("/finance_caixa_estacao")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p_.setProcessEnvironment(env);
    p_.setProcessChannelMode(QProcess::SeparateChannels);
    p_.setReadChannel(QProcess::StandardOutput);
    p_.start(programa, args);
  }
  ~Estacao() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished();
    }
  }

  // Waits for a line that starts with `inicio` and gives it.
  QString espera(const QString& inicio) {
    for (;;) {
      for (const QString& linha : linhas())
        if (linha.startsWith(inicio)) return linha;
      if (p_.state() == QProcess::NotRunning || !p_.waitForReadyRead(120000)) {
        saida_ += QString::fromUtf8(p_.readAllStandardOutput());
        for (const QString& linha : linhas())
          if (linha.startsWith(inicio)) return linha;
        qWarning().noquote() << QString::fromUtf8(p_.readAllStandardError());
        return {};
      }
      saida_ += QString::fromUtf8(p_.readAllStandardOutput());
    }
  }
  void sinal() { p_.write("VAI\n"); }
  bool termina() {
    if (espera(QStringLiteral("FIM")).isEmpty()) return false;
    return p_.waitForFinished(120000) && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
  }
  QStringList linhasQueComecam(const QString& inicio) const {
    QStringList l;
    for (const QString& linha : linhas())
      if (linha.startsWith(inicio)) l << linha;
    return l;
  }
  QStringList caixas() const {
    QStringList c;
    for (const QString& linha : linhas())
      if (linha.startsWith(QStringLiteral("CAIXA "))) c << linha.section(QLatin1Char(' '), 2);
    return c;
  }

 private:
  QStringList linhas() const { return saida_.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
  QProcess p_;
  QString saida_;
};
