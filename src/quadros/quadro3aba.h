#pragma once
// Quadro III tab of the workbench: the work's single QUADRO3 row in 37 fields, its
// edit/save/cancel cycle with the global cost TOTALQ3, and the totals dialog.

#include "abaeditavel.h"
#include "campos.h"
#include "decimal.h"

#include <QStringList>
#include <optional>

class QGroupBox;
class QLineEdit;
class QToolButton;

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

class Quadro3Aba : public AbaEditavel {
    Q_OBJECT
public:
    Quadro3Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent = nullptr);

    QGroupBox* gbDadosQ3;
    QLineEdit* editDesignacao;
    QWidget* pBotoesQ3;
    QToolButton* btnAlteraQ3;
    QToolButton* btnGravaQ3;
    QToolButton* btnCancelaQ3;
    QToolButton* btnTotaisQ3;
    QToolButton* btnImprimeQ3;
    QToolButton* btnSairQ3;

protected:
    void preenche() override { Preenche_Q3(); }
    bool somenteLeitura() const override;
    void somenteLeitura(bool sim) override { m_campos.somenteLeitura(sim); }
    QWidget* primeiroCampo() const override;
    bool preparaGravacao() override;
    void instrucao(fb::Command& c) override;

private slots:
    void btnTotaisQ3Click();

private:
    // The fields from qryQ's current row; empty texts and dates, zero numbers without a row.
    void Preenche_Q3();
    std::optional<Decimal> leT18();

    Campos m_campos;
    Decimal m_total;   // TOTALQ3 of the save under way
};
