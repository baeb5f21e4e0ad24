/*
 * Lets the user pick a certificate kind (a file or a token with its PKCS#11 module), open it with
 * the typed password, see its facts, and sign the destination PDF. The Abrir button runs
 * abreCertificado, which fills m_certificado and enables Assina. Assina runs assina, which signs
 * with that certificate and then drops it. Anything that changes which certificate is named calls
 * esquece, so m_certificado is null unless it matches the fields shown. m_assinaturas decides
 * whether assina writes the document first (count 0) or signs the already signed file again.
 */
#include "dialogoassinatura.h"

#include "assinatura.h"
#include "botoes.h"
#include "cursorespera.h"
#include "formats.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

TfAssinatura::TfAssinatura(const QString& destino, Escritor escreve, const QString& configuracao, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_destino(destino), m_escreve(std::move(escreve)), m_configuracao(configuracao)
{
    setObjectName(QStringLiteral("fAssinatura"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Assinatura Digital"));

    pEscolha = new QWidget(this);
    pEscolha->setObjectName(QStringLiteral("pEscolha"));
    auto* gbTipo = new QGroupBox(QStringLiteral("Certificado digital"), pEscolha);
    gbTipo->setObjectName(QStringLiteral("gbTipo"));
    rbArquivo = new QRadioButton(QStringLiteral("A&rquivo (A1: .pfx/.p12)"), gbTipo);
    rbArquivo->setObjectName(QStringLiteral("rbArquivo"));
    // Checked before any signal is connected, so no esquece runs during construction; mostraTipo
    // below then shows the file row.
    rbArquivo->setChecked(true);
    rbToken = new QRadioButton(QStringLiteral("&Token ou cartão (A3)"), gbTipo);
    rbToken->setObjectName(QStringLiteral("rbToken"));
    auto* tipos = new QHBoxLayout(gbTipo);
    tipos->addWidget(rbArquivo);
    tipos->addWidget(rbToken);
    tipos->addStretch();

    editArquivo = new QLineEdit(pEscolha);
    editArquivo->setObjectName(QStringLiteral("editArquivo"));
    editArquivo->setMinimumWidth(360);
    btnProcura = new QPushButton(QStringLiteral("&Procurar…"), pEscolha);
    btnProcura->setObjectName(QStringLiteral("btnProcura"));
    // Not auto-default: in a dialog, Enter typed in a field could otherwise press a browse button
    // instead of acting on the form.
    btnProcura->setAutoDefault(false);
    auto* arquivo = new QHBoxLayout;
    arquivo->addWidget(editArquivo, 1);
    arquivo->addWidget(btnProcura);

    editModulo = new QLineEdit(pEscolha);
    editModulo->setObjectName(QStringLiteral("editModulo"));
    editModulo->setToolTip(
        QStringLiteral("A biblioteca PKCS#11 do fabricante do token ou cartão (.so), instalada com o "
                       "programa dele."));
    btnProcuraModulo = new QPushButton(QStringLiteral("Pr&ocurar…"), pEscolha);
    btnProcuraModulo->setObjectName(QStringLiteral("btnProcuraModulo"));
    btnProcuraModulo->setAutoDefault(false);
    auto* modulo = new QHBoxLayout;
    modulo->addWidget(editModulo, 1);
    modulo->addWidget(btnProcuraModulo);

    editSenha = new QLineEdit(pEscolha);
    editSenha->setObjectName(QStringLiteral("editSenha"));
    editSenha->setEchoMode(QLineEdit::Password);
    btnAbre = new QPushButton(QStringLiteral("Abrir &certificado"), pEscolha);
    btnAbre->setObjectName(QStringLiteral("btnAbre"));
    btnAbre->setAutoDefault(false);
    auto* senha = new QHBoxLayout;
    senha->addWidget(editSenha, 1);
    senha->addWidget(btnAbre);

    // Kept as a member because mostraTipo shows and hides rows by index: 0 is the file, 1 the
    // module, 2 the password, in the order addRow adds them below.
    m_form = new QFormLayout;
    auto* lblArquivo = new QLabel(QStringLiteral("Arqu&ivo do certificado"), pEscolha);
    lblArquivo->setBuddy(editArquivo);
    auto* lblModulo = new QLabel(QStringLiteral("&Módulo PKCS#11"), pEscolha);
    lblModulo->setBuddy(editModulo);
    // Left without text here; mostraTipo gives it "S&enha" or "PIN (s&enha)" according to the
    // kind.
    lblSenha = new QLabel(pEscolha);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    lblSenha->setBuddy(editSenha);
    m_form->addRow(lblArquivo, arquivo);
    m_form->addRow(lblModulo, modulo);
    m_form->addRow(lblSenha, senha);
    auto* escolha = new QVBoxLayout(pEscolha);
    escolha->setContentsMargins(0, 0, 0, 0);
    escolha->addWidget(gbTipo);
    escolha->addLayout(m_form);

    gbCertificado = new QGroupBox(QStringLiteral("Certificado aberto"), this);
    gbCertificado->setObjectName(QStringLiteral("gbCertificado"));
    // Each fact is a selectable label, so the holder, document or issuer can be copied from the
    // dialog.
    const auto fato = [this](const char* nome) {
        auto* l = new QLabel(gbCertificado);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblTitular = fato("lblTitular");
    lblDocumento = fato("lblDocumento");
    lblEmissor = fato("lblEmissor");
    lblValidade = fato("lblValidade");
    auto* fatos = new QVBoxLayout(gbCertificado);
    for (QLabel* l : {lblTitular, lblDocumento, lblEmissor, lblValidade})
        fatos->addWidget(l);
    // Stays hidden until abreCertificado has opened a certificate; esquece hides it again.
    gbCertificado->hide();

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    lblMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMensagem->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    const auto botao = [&](const char* nome, const QString& texto) { return botaoDaLinha(botoes, this, nome, texto); };
    btnAssinaPdf = botao("btnAssinaPdf", QStringLiteral("  &Assina"));
    // Enabled only by a successful abreCertificado; every esquece disables it again.
    btnAssinaPdf->setEnabled(false);
    btnAssinaPdf->setToolTip(QStringLiteral("Abra o certificado primeiro: seus dados aparecem antes de assinar."));
    btnNovamente = botao("btnNovamente", QStringLiteral("  Assinar &novamente"));
    btnNovamente->setToolTip(QStringLiteral("Acrescenta ao mesmo arquivo a assinatura de outro certificado; as "
                                            "anteriores continuam válidas."));
    btnNovamente->hide();
    btnSair = botao("btnSair", QStringLiteral("  &Sair"));

    auto* destinoLbl = new QLabel(QStringLiteral("PDF assinado: %1").arg(QDir::toNativeSeparators(m_destino)), this);
    destinoLbl->setObjectName(QStringLiteral("lblDestino"));
    destinoLbl->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(destinoLbl);
    layout->addWidget(pEscolha);
    layout->addWidget(gbCertificado);
    layout->addWidget(lblMensagem);
    layout->addStretch();
    layout->addLayout(botoes);

    // With an empty configuracao the fields start empty, and abreCertificado remembers nothing
    // either.
    if (!m_configuracao.isEmpty()) {
        editArquivo->setText(Assinatura::certificadoA1(m_configuracao));
        editModulo->setText(Assinatura::moduloPkcs11(m_configuracao));
    }
    // Sets the rows and the password label for the initial kind (file), before any toggle can
    // fire.
    mostraTipo();

    escolheCertificado = [](QWidget* dono, const QString& atual) {
        return QFileDialog::getOpenFileName(dono, QStringLiteral("Certificado digital (A1)"), atual,
                                            QStringLiteral("Certificado A1 (*.pfx *.p12);;Todos os arquivos (*)"));
    };

    escolheModulo = [](QWidget* dono, const QString& atual) {
        return QFileDialog::getOpenFileName(dono, QStringLiteral("Módulo PKCS#11 do token ou cartão"), atual,
                                            QStringLiteral(
                                                "Módulo PKCS#11 (*.so *.so.* *.dll);;Todos os arquivos (*)"));
    };

    // toggled fires both when rbToken is checked and when it is unchecked, so any change of kind
    // drops the opened certificate before the rows switch.
    connect(rbToken, &QRadioButton::toggled, this, [this] {
        esquece();
        mostraTipo();
    });
    connect(btnProcuraModulo, &QPushButton::clicked, this, [this] {
        // Starts in /usr/lib when no module is typed yet, otherwise at the current text.
        const QString escolhido = escolheModulo(this, editModulo->text().isEmpty() ? QStringLiteral("/usr/lib")
                                                                                   : editModulo->text());
        // A cancelled chooser returns "", which leaves the field as it was; a new path changes the
        // text, and the textChanged connection below calls esquece.
        if (!escolhido.isEmpty())
            editModulo->setText(QDir::toNativeSeparators(escolhido));
    });
    // A different module names a different token, so the certificate opened from the old one is
    // dropped.
    connect(editModulo, &QLineEdit::textChanged, this, [this] { esquece(); });
    connect(btnProcura, &QPushButton::clicked, this, [this] {
        const QString escolhido = escolheCertificado(this, editArquivo->text().isEmpty() ? QDir::homePath()
                                                                                         : editArquivo->text());
        if (!escolhido.isEmpty())
            editArquivo->setText(QDir::toNativeSeparators(escolhido));
    });
    // Another file: the certificate opened no longer is the one named.
    connect(editArquivo, &QLineEdit::textChanged, this, [this] { esquece(); });
    connect(btnAbre, &QPushButton::clicked, this, &TfAssinatura::abreCertificado);
    connect(btnAssinaPdf, &QPushButton::clicked, this, &TfAssinatura::assina);
    connect(btnNovamente, &QPushButton::clicked, this, &TfAssinatura::novamente);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

TfAssinatura::~TfAssinatura() = default;

// Red and bold, and always shown, even for an empty text.
void TfAssinatura::mostraErro(const QString& texto)
{
    lblMensagem->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    lblMensagem->setText(texto);
    lblMensagem->show();
}

// Plain style; an empty text hides the label, which is how an earlier error is cleared.
void TfAssinatura::mostraAviso(const QString& texto)
{
    lblMensagem->setStyleSheet(QString());
    lblMensagem->setText(texto);
    lblMensagem->setVisible(!texto.isEmpty());
}

// Only the opened certificate, its facts and the sign button are affected; the kind, the paths and
// pEscolha keep their state.
void TfAssinatura::esquece()
{
    m_certificado.reset();
    gbCertificado->hide();
    for (QLabel* l : {lblTitular, lblDocumento, lblEmissor, lblValidade})
        l->clear();
    btnAssinaPdf->setEnabled(false);
}

void TfAssinatura::mostraTipo()
{
    const bool token = rbToken->isChecked();
    // Row 0 (file) for a file, row 1 (module) for a token; row 2, the password, is always shown.
    m_form->setRowVisible(0, !token);
    m_form->setRowVisible(1, token);
    lblSenha->setText(token ? QStringLiteral("PIN (s&enha)") : QStringLiteral("S&enha"));
}

// setText, unlike clear(), also drops the field's undo history, which holds what was typed.
void TfAssinatura::esvaziaSenha()
{
    editSenha->setText(QString());
}

void TfAssinatura::abreCertificado()
{
    // Dropped first, so a failed opening leaves no certificate and Assina disabled.
    esquece();
    const bool token = rbToken->isChecked();
    // The path field read depends on the kind; it is trimmed and turned back to '/' separators
    // before use.
    const QString arquivo = QDir::fromNativeSeparators((token ? editModulo : editArquivo)->text().trimmed());
    // A token without its module is refused by the library, in its words.
    if (arquivo.isEmpty() && !token) {
        // The password is emptied even on this early refusal, so it must be typed again after the
        // file is given.
        esvaziaSenha();
        mostraErro(QStringLiteral("Informe o arquivo do certificado (.pfx ou .p12)."));
        editArquivo->setFocus();
        return;
    }
    // The password lives in the field only until here: its bytes go to the certificate,
    // which cleanses them whatever happens, and the text taken from the field, its only
    // holder once the field is emptied, is overwritten.
    QString texto = editSenha->text();
    esvaziaSenha();
    QByteArray senha = texto.toUtf8();
    texto.fill(u'\0');
    try {
        CursorEspera espera;
        m_certificado = token ? Assinatura::Certificado::doToken(arquivo, senha)
                              : std::make_unique<Assinatura::Certificado>(arquivo, senha);
    } catch (const Assinatura::Erro& e) {
        // The library's message is shown, and focus goes to the password field, already empty, for
        // another try.
        mostraErro(e.texto());
        editSenha->setFocus();
        return;
    }
    const Assinatura::Certificado& c = *m_certificado;
    lblTitular->setText(QStringLiteral("Titular: %1").arg(c.titular()));
    const QString documento = c.documentoComTipo();
    // When the certificate carries no CPF/CNPJ, a sentence saying so is shown instead of an empty
    // line.
    lblDocumento->setText(documento.isEmpty() ? QStringLiteral("CPF/CNPJ: não consta do certificado") : documento);
    lblEmissor->setText(QStringLiteral("Emitido por: %1").arg(c.emissor()));
    lblValidade->setText(
        QStringLiteral("Válido de %1 a %2").arg(Fmt::date(c.validoDe().date()), Fmt::date(c.validoAte().date())));
    gbCertificado->show();
    // Clears a refusal left by an earlier failed attempt.
    mostraAviso(QString());
    btnAssinaPdf->setEnabled(true);
    btnAssinaPdf->setFocus();

    // A convenience, so a failure to remember is not worth a message.
    if (!m_configuracao.isEmpty()) {
        // Reached only after a successful opening, so a path that failed is never stored; the
        // module is saved with '/' separators, the A1 file in native ones.
        if (token)
            Assinatura::guardaModuloPkcs11(m_configuracao, arquivo);
        else
            Assinatura::guardaCertificadoA1(m_configuracao, QDir::toNativeSeparators(arquivo));
    }
}

void TfAssinatura::assina()
{
    // Without an opened certificate the click does nothing.
    if (!m_certificado)
        return;
    try {
        CursorEspera espera;
        // On the first signature the document does not exist yet; later signatures are added to
        // m_destino itself.
        if (m_assinaturas == 0) {
            // The document is written apart, in a folder only the user reads, and signed
            // into the chosen file; the unsigned copy goes with the folder.
            QTemporaryDir pasta;
            QString erro;
            // On failure nothing is written, the count stays at 0 and the certificate stays open,
            // so Assina can be pressed again.
            if (!pasta.isValid()) {
                mostraErro(QStringLiteral("Não foi possível gravar o PDF: %1").arg(pasta.errorString()));
                return;
            }
            // The unsigned copy takes the destination's file name inside the temporary folder,
            // e.g. /home/u/obra.pdf is written as <pasta>/obra.pdf.
            const QString semAssinatura = pasta.filePath(QFileInfo(m_destino).fileName());
            if (!m_escreve(semAssinatura, &erro)) {
                mostraErro(QStringLiteral("Não foi possível gravar o PDF: %1").arg(erro));
                return;
            }
            // The QTemporaryDir is removed when this block ends, whether signing returns or
            // throws.
            Assinatura::assinaArquivo(semAssinatura, m_destino, *m_certificado);
        } else {
            // Source and target are the same file here, the one signed on an earlier pass.
            Assinatura::assinaArquivo(m_destino, m_destino, *m_certificado);
        }
    } catch (const Assinatura::Erro& e) {
        // As with a write failure, the certificate stays open and m_assinaturas is unchanged, so
        // the same pass can be retried.
        mostraErro(e.texto());
        return;
    }
    // Counted only after a signing that did not throw, so the next click takes the second branch.
    ++m_assinaturas;
    // The holder's name is copied before esquece releases the certificate it comes from.
    const QString quem = m_certificado->titular();
    esquece();
    mostraAviso(QStringLiteral("PDF assinado por %1 e gravado em\n%2")
                    .arg(quem, QDir::toNativeSeparators(QFileInfo(m_destino).absoluteFilePath())));
    // No other certificate can be chosen until novamente enables the choice again.
    pEscolha->setEnabled(false);
    btnAssinaPdf->hide();
    btnNovamente->show();
    btnNovamente->setFocus();
}

// Another certificate on the same file: its file and password asked again.
void TfAssinatura::novamente()
{
    // The password field was already emptied by abreCertificado; only the certificate and the
    // earlier message are cleared here.
    esquece();
    mostraAviso(QString());
    pEscolha->setEnabled(true);
    btnNovamente->hide();
    btnAssinaPdf->show();
    // The path of the current kind gets focus with its text selected, so another certificate's
    // path can be typed straight over it.
    QLineEdit* campo = rbToken->isChecked() ? editModulo : editArquivo;
    campo->setFocus();
    campo->selectAll();
}
