// One check of a typed password against each stored form, as the password
// panel makes it: the current Argon2id form, the former PBKDF2 form, an
// Argon2id field whose memory cost was changed by a damage (run, and
// refused by the hash), and one whose forged cost is refused without
// running. The panel waits on each.
//
//   balcora_bench_senha
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <vector>

#include "Medidas.h"
#include "store/Senha.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString senha = QStringLiteral("porteirafecho");
  const QString argon = store::HashSenha(senha);
  const QString pbkdf2 = store::HashSenhaPbkdf2(senha);
  static const QRegularExpression custo(QStringLiteral("m=\\d+,t=\\d+,p=1"));
  const QString outraMemoria = QString(argon).replace(custo, QStringLiteral("m=65537,t=2,p=1"));
  const QString forjada = QString(argon).replace(custo, QStringLiteral("m=65536,t=1000000,p=1"));
  struct Forma {
    const char* nome;
    QString armazenada;
    bool aceita;
  };
  const Forma formas[] = {{"Argon2id, a senha certa", argon, true},
                          {"PBKDF2, a senha certa", pbkdf2, true},
                          {"Argon2id de memória alterada (recusada)", outraMemoria, false},
                          {"Argon2id de custo forjado (recusada)", forjada, false}};
  for (const Forma& f : formas) {
    std::vector<double> medidas;
    for (int i = 0; i < 5; ++i) {
      QElapsedTimer t;
      t.start();
      if (store::ConfereSenha(senha, f.armazenada) != f.aceita) return 1;
      medidas.push_back(bench::ms(t));
    }
    bench::linha(f.nome, medidas);
  }
  return 0;
}
