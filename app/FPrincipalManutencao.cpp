// Maintenance from the main window: the backup of the shop's databases and
// the conversion of this computer into a network station.
#include <QDir>
#include <QFile>
#include <QThread>
#include <memory>

#include "app/CopiaSeguranca.h"
#include "app/FPrincipal.h"
#include "app/Interacao.h"
#include "platform/dao/Paths.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Later.h"
#include "store/ArquivosVazios.h"
#include "store/Funcoes.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace app {

using forms::MsgBox;

namespace {

// The folder proposed to the next backup: the one chosen last.
QString pastaProposta;

// The shop's databases that a network station must not keep: it reads them
// from the server. MDBAux.mdb (with the station's settings and the path to
// the server) and Relatorios.mdb stay.
const QStringList kBancosDaConversao = {
    QStringLiteral("BD25.mdb"),    QStringLiteral("BD30.mdb"), QStringLiteral("MDBBusiness.mdb"),
    QStringLiteral("MDBEstoque.mdb"), QStringLiteral("MDBF.mdb"), QStringLiteral("MDBVendas.mdb"),
};

}  // namespace

// The snapshot and the zip run on a thread of their own, so the window
// keeps answering; the end, done or failed, is told in a message. Nothing
// is deleted first: the previous archive stays until a whole new one
// replaces it.
void FPrincipal::MRealizarBack_Click() {
  if (backup_) {
    MsgBox(QStringLiteral("Um Back Up já está em andamento. Aguarde o seu término!!!"), forms::vbExclamation);
    return;
  }
  if (pastaProposta.isEmpty()) pastaProposta = QDir::homePath();
  const QString pasta =
      store::AparaEspacos(EscolhePasta()(QStringLiteral("Digite o diretório que será enviado back up"), pastaProposta));
  if (pasta.isEmpty()) return;
  const QString arquivo = QDir::toNativeSeparators(QDir(dao::NativePath(pasta)).filePath(kArquivoBackup));
  if (MsgBox(QStringLiteral("O nome do arquivo de Back Up será '") + arquivo +
                 QStringLiteral("'. Clique em OK para iniciar o processo de Back Up dos dados!!!"),
             forms::vbOKCancel) != forms::vbOK)
    return;
  pastaProposta = pasta;

  auto resultado = std::make_shared<ResultadoBackup>();
  const QString dados = store::PastaDados;
  // Damage the backup meets is told once the backup's end is told, and
  // only when that message does not tell it.
  auto obra = std::make_shared<forms::LongWork>();
  QThread* t = QThread::create([resultado, dados, pasta, obra] {
    const forms::LongWork::Here aqui(*obra);
    *resultado = FazBackup(dados, pasta);
  });
  connect(t, &QThread::finished, this, [this, t, resultado, obra] {
    if (backup_ != t) return;  // the window was closed meanwhile
    backup_ = nullptr;
    t->deleteLater();
    FimDoBackup(*resultado);
    obra->End();
  });
  backup_ = t;
  LabelBackup->show();
  MRealizarBack->setEnabled(false);
  t->start();
}

void FPrincipal::FimDoBackup(const ResultadoBackup& r) {
  LabelBackup->hide();
  MRealizarBack->setEnabled(true);
  if (r.ok)
    MsgBox(QStringLiteral("A operação foi realizada com sucesso!!!"));
  else
    MsgBox(QStringLiteral("A operação não foi realizada com sucesso!!! Tente novamente!!!") + store::QuebraLinha +
               r.erro,
           forms::vbCritical);
  emit BackupTerminado(r.ok);
}

void FPrincipal::MSobreBackUp_Click() {
  MsgBox(QStringLiteral("O Back Up grava uma cópia de todos os bancos de dados da loja no arquivo '") +
             kArquivoBackup +
             QStringLiteral("', na pasta que você escolher. As cópias são feitas com o sistema em uso, sem "
                            "interromper os outros computadores, e o arquivo pode ser aberto por qualquer programa "
                            "de arquivos zip!!!"),
         forms::vbInformation);
}

void FPrincipal::MTransRede_Click() {
  const QString codigo = forms::InputBox(QStringLiteral("Por Favor digite a senha!!!"), QStringLiteral("Balcora"));
  if (store::AparaEspacos(codigo).toUpper() != store::AparaEspacos(store::CodigoConversao()).toUpper()) {
    MsgBox(QStringLiteral("Senha Inválida!!!"), forms::vbCritical);
    return;
  }
  const QString programa = store::PastaPrograma();
  // On a server station these files are the shop's data in use: say so
  // before they are gone for good.
  if (store::EstacaoServidor() &&
      MsgBox(QStringLiteral("Este computador guarda os dados da loja (Estação: SERVIDOR). Ao transformá-lo em ponto "
                            "de rede, os bancos de dados ") +
                 kBancosDaConversao.join(QStringLiteral(", ")) +
                 QStringLiteral(" desta pasta serão apagados definitivamente. Deseja continuar?"),
             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
    return;

  // Its files go on purpose: the next start sends it to the network set-up,
  // never names them as a server's lost files.
  store::EsqueceQueRodouComoServidor(programa);
  QStringList falhas;
  for (const QString& nome : kBancosDaConversao) {
    const QString arquivo = dao::ResolvePath(store::CaminhoArquivo(programa, nome));
    if (arquivo.isEmpty()) continue;  // not on this computer
    QFile f(arquivo);
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    if (!f.remove()) falhas << nome;
  }
  if (falhas.isEmpty())
    MsgBox(QStringLiteral("Efetuado com Sucesso!!! Reinicie o sistema."));
  else
    MsgBox(QStringLiteral("Não foi possível apagar: ") + falhas.join(QStringLiteral(", ")) +
               QStringLiteral(". Apague estes arquivos da pasta do sistema e reinicie o sistema!!!"),
           forms::vbCritical);
  EncerraPrograma()();
}

void FPrincipal::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  // A backup under way is finished before the window goes: its archive is
  // written whole or not at all, and nobody would see its end.
  if (backup_) {
    QThread* t = backup_;
    backup_ = nullptr;
    t->wait();
    delete t;
  }
}

}  // namespace app
