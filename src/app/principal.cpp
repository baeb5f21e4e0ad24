/*
 * Builds the fixed-size main window: a strip of launcher buttons, a title area with a logo button,
 * and a three-panel status bar. Panel 0 shows the version, panel 1 a clock refreshed every second,
 * and panel 2 the company name from the data module. Each launcher opens a modal window on the
 * shared TDM under a wait cursor. Backup and Restore share one handler that tells them apart by
 * the sender.
 */
#include "principal.h"

#include "cursorespera.h"

#include "botoes.h"
#include "formats.h"
#include "frmbackuprestore.h"
#include "frmscripts_execucao.h"
#include "messages.h"
#include "obras.h"
#include "sobre.h"
#include "tdm.h"
#include "version.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfPrincipal::TfPrincipal(TDM& dm, QWidget* parent) : QMainWindow(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fPrincipal"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721"));
    setProperty("helpContext", 1);

    auto* central = new QWidget(this);
    auto* strip = new QWidget(central);
    strip->setFixedHeight(64);
    btnObras = botaoPlano(strip, "btnObras", QStringLiteral("&Obras"), QStyle::SP_FileDialogDetailedView);
    btnObras->setProperty("helpContext", 3);
    btnFazBackup = botaoPlano(strip, "btnFazBackup", QStringLiteral("&Backup"), QStyle::SP_DialogSaveButton);
    btnFazBackup->setProperty("helpContext", 8);
    btnRestaura = botaoPlano(strip, "btnRestaura", QStringLiteral("&Restaura"), QStyle::SP_BrowserReload);
    btnRestaura->setProperty("helpContext", 9);
    btnScripts = botaoPlano(strip, "btnScripts", QStringLiteral("R&eestruturar"), QStyle::SP_FileDialogContentsView);
    btnScripts->setProperty("helpContext", 7);
    btnSair = botaoPlano(strip, "btnSair", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton);
    btnSair->setProperty("helpContext", 4);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    stripLayout->setSpacing(0);
    // The four launchers sit at the left. The stretch pushes Sair to the right edge.
    for (QToolButton* b : {btnObras, btnFazBackup, btnRestaura, btnScripts})
        stripLayout->addWidget(b);
    stripLayout->addStretch();
    stripLayout->addWidget(btnSair);

    auto* Bevel1 = new QFrame(central);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setProperty("helpContext", 6);

    auto* pTitulo = new QFrame(central);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    lblTitulo = new QLabel(QStringLiteral("QDX"), pTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titleFont(QStringLiteral("Arial Black"), 72, QFont::Black, true);
    lblTitulo->setFont(titleFont);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setFrameShape(QFrame::NoFrame);
    // Grey letters straight on the window, no frame and no shadow.
    lblTitulo->setStyleSheet(QStringLiteral("color: #808080;"));
    btnLogo = new QToolButton(pTitulo);
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    btnLogo->setFixedSize(203, 60);
    btnLogo->setFocusPolicy(Qt::NoFocus);
    btnLogo->setAutoRaise(true);
    btnLogo->setText(QStringLiteral("Dorvalis"));
    btnLogo->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold, true));
    btnLogo->setToolTip(QStringLiteral("Sobre o QDX"));
    auto* titleLayout = new QGridLayout(pTitulo);
    titleLayout->addWidget(lblTitulo, 0, 0, Qt::AlignCenter);
    titleLayout->addWidget(btnLogo, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    titleLayout->setRowStretch(0, 1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(Bevel1);
    layout->addWidget(pTitulo, 1);
    setCentralWidget(central);

    sbQDX = statusBar();
    sbQDX->setObjectName(QStringLiteral("sbQDX"));
    sbQDX->setProperty("helpContext", 10);
    sbQDX->setSizeGripEnabled(false);
    // Panels 0 and 1 get fixed widths. Panel 2 gets at least 50 and a stretch of 1, so it takes
    // the rest of the bar.
    const int widths[3] = {200, 175, 50};
    for (int i = 0; i < 3; ++i) {
        m_paineis[i] = new QLabel(sbQDX);
        m_paineis[i]->setObjectName(QStringLiteral("sbQDXPainel%1").arg(i));
        m_paineis[i]->setAlignment(Qt::AlignCenter);
        m_paineis[i]->setFrameShape(QFrame::Panel);
        m_paineis[i]->setFrameShadow(QFrame::Sunken);
        if (i < 2)
            m_paineis[i]->setFixedWidth(widths[i]);
        else
            m_paineis[i]->setMinimumWidth(widths[i]);
        sbQDX->addWidget(m_paineis[i], i == 2 ? 1 : 0);
    }

    // A fixed size leaves the size grip, already disabled, with nothing to do.
    setFixedSize(784, 562);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The first tick comes after one second. Until then panel 1 is empty, because FormCreate does
    // not fill it.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfPrincipal::Timer1Timer);
    Timer1->start();

    connect(btnObras, &QToolButton::clicked, this, &TfPrincipal::btnObrasClick);
    connect(btnFazBackup, &QToolButton::clicked, this, &TfPrincipal::btnFazBackupClick);
    // Restore shares the backup handler, which reads sender() to choose the mode.
    connect(btnRestaura, &QToolButton::clicked, this, &TfPrincipal::btnFazBackupClick);
    connect(btnScripts, &QToolButton::clicked, this, &TfPrincipal::btnScriptsClick);
    connect(btnLogo, &QToolButton::clicked, this, &TfPrincipal::btnLogoClick);
    connect(btnSair, &QToolButton::clicked, this, &TfPrincipal::btnSairClick);

    FormCreate();
}

void TfPrincipal::FormCreate()
{
    Fmt::installProcessFormats();
    // Centres the window horizontally at the top of the primary screen. With no screen the
    // position stays as it is.
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().width() / 2 - width() / 2, 0);
    m_paineis[0]->setText(textoVersao(QStringLiteral(QDX_PRODUCT_VERSION), QStringLiteral(QDX_FILE_VERSION)));
    m_paineis[2]->setText(m_dm.empresa.empresa.trimmed());
}

QString TfPrincipal::painel(int i) const
{
    // i must be 0, 1 or 2. No range check is made.
    return m_paineis[i]->text();
}

QString TfPrincipal::LimpaString(const QString& texto)
{
    static const QString removidos = QStringLiteral("/\\.,-()");
    QString kept;
    for (QChar c : texto)
        if (!removidos.contains(c))
            kept += c;
    // Only the blank test trims. Given "1.2-3" it returns "123", given "(./)" it returns "", and
    // given " a " it keeps " a " with its spaces.
    return kept.trimmed().isEmpty() ? QString() : kept;
}

QString TfPrincipal::textoVersao(const QString& productVersion, const QString& fileVersion)
{
    const QString versao = productVersion.isEmpty() ? QString() : QStringLiteral("Versão ") + productVersion;
    const QString compilacao = fileVersion.isEmpty()
                                   ? QString()
                                   : QStringLiteral("   Compilação ") + LimpaString(fileVersion.mid(4, 5));
    return versao + compilacao;
}

void TfPrincipal::Timer1Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_paineis[1]->setText(Fmt::date(now.date()) + QStringLiteral("    ") + Fmt::time(now.time()));
}

void TfPrincipal::btnObrasClick()
{
    // The works window restores the cursor when it shows.
    CursorEspera espera;
    TfObras obras(m_dm, this);
    obras.exec();
}

// One handler for both buttons: the window's Tag says backup (1) or restore (2).
void TfPrincipal::btnFazBackupClick()
{
    CursorEspera espera; // the window restores it when shown
    TfrmBackupRestore frm(m_dm, this);
    // Any sender other than btnRestaura, including a direct call, gives backup (1).
    frm.Tag = sender() == btnRestaura ? 2 : 1;
    frm.exec();
}

void TfPrincipal::btnScriptsClick()
{
    CursorEspera espera; // the window restores it when shown
    TfrmScripts_Execucao frm(m_dm, this);
    frm.exec();
}

void TfPrincipal::btnLogoClick()
{
    CursorEspera espera;
    TfSobre sobre(this);
    // TfSobre's code does not touch the cursor, so it is handed back here, after construction and
    // before the modal loop.
    CursorEspera::libera();
    sobre.exec();
}

void TfPrincipal::btnSairClick()
{
    const auto r = Messages::show(this,
                                  {QStringLiteral("Mensagem"), QStringLiteral("Confirma Encerramento do Sistema ?"),
                                   QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    // No leaves the window open. close() on Yes ends app.exec in main once this last window goes.
    if (r == QMessageBox::Yes)
        close();
}
