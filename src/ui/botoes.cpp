/*
 * Builds the program's buttons. These are flat tool buttons with a standard picture chosen from
 * the caption's text, a Grava/Cancela panel whose dialog handles Esc, drop-down menu buttons, and
 * plain push buttons added to a row. None of these buttons becomes the default on focus.
 */
#include "botoes.h"

#include "messages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPushButton>

QToolButton* botaoPlano(QWidget* parent, const char* objectName, const QString& caption, QStyle::StandardPixmap picture,
                        QSize size)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(caption);
    // SP_CustomBase stands for no picture: the button shows its caption only.
    if (picture != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(picture));
    // The icon leaves 8 px across and 24 px down for the caption, up to 32 px. For a 60×50 button
    // that is 52×26, bounded to 32×26.
    b->setIconSize(QSize(32, 32).boundedTo(size - QSize(8, 24)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // Wider than asked when the caption needs it: Qt would cut it short in the middle.
    b->setFixedSize(size.expandedTo(QSize(b->sizeHint().width(), 0)));
    return b;
}

QStyle::StandardPixmap figuraPadrao(const QString& caption)
{
    // One picture per caption, and no two captions with the same picture. The caption's
    // text decides, wherever its Alt letter stands.
    static const QHash<QString, QStyle::StandardPixmap> figuras{
        {QStringLiteral("Inclui"), QStyle::SP_FileIcon},
        {QStringLiteral("Altera"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Exclui"), QStyle::SP_TrashIcon},
        {QStringLiteral("Grava"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton},
        // Printing opens the preview first: the page under a magnifier.
        {QStringLiteral("Imprime"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Sair"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("Acerto"), QStyle::SP_DialogResetButton},
        {QStringLiteral("Calcula"), QStyle::SP_BrowserReload},
        {QStringLiteral("Refaz"), QStyle::SP_ArrowBack},
        {QStringLiteral("Totais"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("Subrogadas"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("Listagens"), QStyle::SP_FileDialogListView},
        {QStringLiteral("Quadros"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("Planilhas"), QStyle::SP_DirIcon},
        {QStringLiteral("Copia Obra"), QStyle::SP_FileLinkIcon},
        // A workbook leaves the program (the arrow out of the folder), rows come in.
        {QStringLiteral("Exporta"), QStyle::SP_FileDialogToParent},
        {QStringLiteral("Importa"), QStyle::SP_ArrowDown},
    };
    // The mnemonic ampersand is dropped first, so "&Grava" and "Gr&ava" both find "Grava". An
    // unknown caption gets SP_CustomBase, which means no icon.
    return figuras.value(QString(caption).remove(u'&'), QStyle::SP_CustomBase);
}

QToolButton* botaoPlano(QWidget* parent, const char* objectName, const QString& caption, QSize size)
{
    return botaoPlano(parent, objectName, caption, figuraPadrao(caption), size);
}

namespace {

// Esc reaching the dialog (no field keeps it: the input aids leave it to the window).
class EscCancela : public QObject {
public:
    EscCancela(QDialog* dialogo, QPushButton* cancela, std::function<bool()> digitado)
        : QObject(dialogo), m_dialogo(dialogo), m_cancela(cancela), m_digitado(std::move(digitado))
    {
        dialogo->setProperty("qdxEscCancela", true);
        dialogo->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_dialogo || e->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // Only a bare Esc counts; the keypad flag is ignored, and Shift+Esc or Ctrl+Esc pass on.
        if (ke->key() != Qt::Key_Escape || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // With nothing typed, Cancela is clicked at once; otherwise only after the user confirms.
        if (!m_digitado()
            || Messages::confirma(m_dialogo, QStringLiteral("Confirma Cancelamento dos Dados Digitados?")))
            m_cancela->click();
        // Consumed even when the user declines, so the dialog's own Esc handling never rejects it.
        return true;
    }

private:
    QDialog* m_dialogo;
    QPushButton* m_cancela;
    std::function<bool()> m_digitado;
};

} // namespace

QWidget* painelGravaCancela(QDialog* dialogo, QPushButton*& grava, QPushButton*& cancela,
                            std::function<bool()> digitado)
{
    auto* painel = new QWidget(dialogo);
    painel->setObjectName(QStringLiteral("pBotoes"));
    grava = new QPushButton(dialogo->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("  &Grava"),
                            painel);
    grava->setObjectName(QStringLiteral("btnGrava"));
    cancela = new QPushButton(dialogo->style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("  &Cancela"), painel);
    cancela->setObjectName(QStringLiteral("btnCancela"));
    // Without auto-default, neither button becomes the default when focused, so Enter in the
    // dialog does not press them.
    grava->setAutoDefault(false);
    cancela->setAutoDefault(false);
    auto* botoes = new QHBoxLayout(painel);
    botoes->addStretch();
    botoes->addWidget(grava);
    botoes->addWidget(cancela);
    botoes->addStretch();
    // Owned by the dialog and removed with it. digitado is called on every Esc, so it must be
    // callable.
    new EscCancela(dialogo, cancela, std::move(digitado));
    return painel;
}

void poeMenu(QToolButton* botao, QMenu* menu)
{
    botao->setMenu(menu);
    botao->setPopupMode(QToolButton::InstantPopup);
    // Call after the button has its size: the menu arrow may widen it, and its height is kept.
    botao->setFixedSize(botao->size().expandedTo(QSize(botao->sizeHint().width(), 0)));
}

QPushButton* botaoDaLinha(QBoxLayout* linha, QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    linha->addWidget(b);
    return b;
}
