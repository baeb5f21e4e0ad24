/*
 * Builds the fixed-size About dialog: a styled panel holding the logo button and a centred,
 * wrapped text with the product version. An event filter on the logo passes any focus it receives
 * to the surrounding panel. The logo therefore never shows as the focused control.
 */
#include "sobre.h"

#include "version.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TfSobre::TfSobre(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fSobre"));
    setWindowTitle(QStringLiteral("QDX - Sobre"));
    setFixedSize(429, 282);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // StrongFocus lets the panel accept the focus the filter gives it. Without it, setFocus there
    // would do nothing.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    btnLogo = new QToolButton(Panel1);
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    btnLogo->setText(QStringLiteral("Dorvalis"));
    btnLogo->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold, true));
    btnLogo->setAutoRaise(true);
    btnLogo->installEventFilter(this);

    auto* texto = new QLabel(Panel1);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    texto->setText(QStringLiteral("<b>QDX 12721</b><br>Versão %1<br><br>"
                                  "Quadros de informações da ABNT NBR 12721<br>"
                                  "para o registro de incorporações (Lei 4.591/64, art. 32).")
                       .arg(QStringLiteral(QDX_PRODUCT_VERSION)));
    auto* inner = new QVBoxLayout(Panel1);
    inner->addWidget(btnLogo, 0, Qt::AlignCenter);
    inner->addWidget(texto, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);
}

bool TfSobre::eventFilter(QObject* o, QEvent* e)
{
    // The logo never keeps the focus: it goes to the background panel (btnLogoEnter).
    if (o == btnLogo && e->type() == QEvent::FocusIn)
        Panel1->setFocus();
    // Returning the base result does not consume the event, so the logo still gets its FocusIn
    // after the panel has been asked to take focus.
    return QDialog::eventFilter(o, e);
}
