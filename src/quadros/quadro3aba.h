#pragma once
// Quadro III tab of the workbench: the work's single QUADRO3 row in 37 fields, its
// edit/save/cancel cycle with the global cost TOTALQ3, and the totals dialog.

#include "campos.h"
#include "decimal.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QGroupBox;
class QLineEdit;
class QToolButton;
class TDM;
namespace fb { class Query; }

// The cost items outside the CUB, in the order every computation adds them.
namespace ItensQ3 {
inline const QStringList GrupoA{
    QStringLiteral("FUNDACOES"), QStringLiteral("ELEVADORES"), QStringLiteral("FOGOES"),
    QStringLiteral("AQUECEDORES"), QStringLiteral("BOMBASRECALQUE"), QStringLiteral("INCINERACAO"),
    QStringLiteral("ARCONDICIONADO"), QStringLiteral("CALEFACAO"), QStringLiteral("VENTILACAO"),
    QStringLiteral("OUTROS1"), QStringLiteral("PLAYGROUND"), QStringLiteral("URBANIZACAO"),
    QStringLiteral("RECREACAO"), QStringLiteral("AJARDINAMENTO"), QStringLiteral("INSTALACAOCONDOMINIO"),
    QStringLiteral("OUTROS2"), QStringLiteral("OUTROSSERVICOS")};
inline const QStringList GrupoB{
    QStringLiteral("IMPOSTOS"), QStringLiteral("PROJETOARQUITETONICO"), QStringLiteral("PROJETOESTRUTURAL"),
    QStringLiteral("PROJETOINSTALACOES"), QStringLiteral("PROJETOSESPECIAIS")};
inline const QStringList GrupoC{QStringLiteral("RENUMCONSTRUTOR"), QStringLiteral("RENUMINCORPORADOR")};
} // namespace ItensQ3

// CUB × T18 plus cost items, held exactly (the product carries up to eight decimals)
// and rounded only when read, so the stored TOTALQ3 is rounded once, half to even.
class CustoQ3 {
public:
    CustoQ3(Decimal cub, Decimal t18);
    void soma(Decimal item);
    // Rounded to four decimals; nothing when it does not fit a NUMERIC(18,4).
    std::optional<Decimal> valor() const;
    // Rounded once to the two decimals shown, halves away from zero as every printed
    // amount; nothing when it does not fit.
    std::optional<Decimal> mostrado() const;
    // Cost per m² of the given area; zero for no area.
    std::optional<Decimal> porM2(Decimal area) const;

private:
    __int128 m_valor = 0;   // scaled by 10^8
};

// Equivalent area of the whole work (Quadro I's column 18 weighted by QUANTIDADE).
inline const QString SqlT18 = QStringLiteral("cast(sum(coluna18*quantidade) as numeric(18,2)) as totcol18");

class Quadro3Aba : public QWidget {
    Q_OBJECT
public:
    Quadro3Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent = nullptr);

    // Fields from qryQ's current row (empty without a row) and the buttons that need the row.
    void Preenche_Q3();
    bool emEdicao() const;

    QGroupBox* gbDadosQ3;
    QLineEdit* editDesignacao;
    QWidget* pBotoesQ3;
    QToolButton* btnAlteraQ3;
    QToolButton* btnGravaQ3;
    QToolButton* btnCancelaQ3;
    QToolButton* btnTotaisQ3;
    QToolButton* btnImprimeQ3;
    QToolButton* btnSairQ3;

signals:
    void recarregar();

private slots:
    void btnAlteraQ3Click();
    void btnGravaQ3Click();
    void btnTotaisQ3Click();

private:
    bool temLinha() const;
    void voltaAConsulta();
    std::optional<Decimal> leT18();
    void grava();

    TDM& m_dm;
    fb::Query& m_qryQ;
    qint64 m_idObra;
    Campos m_campos;
};
