#include "resumoareas.h"

namespace {

const QString Area = QStringLiteral("0.00");
const QString Fracao = QStringLiteral(",0.000000");

// The six values of a row, in the dialogs' order: the fields' names and the integer digits
// of the three areas and of the land fraction (the value and the land share keep the
// program's bounds of money and areas).
struct Nomes {
    const char* privativa;
    const char* comum;
    const char* total;
    const char* fracao;
    const char* valor;
    const char* percentual;
};

QList<Campo> valores(const Nomes& n, int digitosArea, int digitosFracao)
{
    return {Campo::numero(n.privativa, "Área Privativa", "AREA_PRIVATIVA", Area, digitosArea),
            Campo::numero(n.comum, "Área Comum", "AREA_COMUM", Area, digitosArea),
            Campo::numero(n.total, "Área Total", "AREA_TOTAL", Area, digitosArea),
            Campo::numero(n.fracao, "Fração Solo", "FRACAO_SOLO", Fracao, digitosFracao),
            Campo::numero(n.valor, "Valor Fração", "VALOR_FRACAO", Area, Digitos::Valor),
            Campo::numero(n.percentual, "Percentual Solo", "PERCENTUAL_SOLO", Fracao, Digitos::Area)};
}

// At most 8 characters: "12345,67" for an area, "0,123456" for the fraction.
constexpr int AreaEmOito = 5;
constexpr int FracaoEmOito = 1;

} // namespace

TfResumoAreas_Manutencao::TfResumoAreas_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("RESUMOAREA"), parent)
{
    setObjectName(QStringLiteral("fResumoAreas_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Resumo de Áreas"));
    modo = Modo::Alteracao; // always the current row
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    monta({campos.grupo(QStringLiteral(" ÁREAS REAIS "),
                        valores({"editAPrivativa", "editAComum", "editATotal", "editFSolo", "editVFracao", "editPSolo"},
                                Digitos::Area, Digitos::Coeficiente),
                        this)});
    valoresEmNegrito();
}

TfResumoAreas_Acerto::TfResumoAreas_Acerto(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("RESUMOAREA"), parent)
{
    setObjectName(QStringLiteral("fResumoAreas_Acerto"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Acerto Resumode Áreas"));
    modo = Modo::Alteracao; // always the current row
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    monta({campos.grupo(QStringLiteral(" Resumo de Áreas  "),
                        valores({"editAreaPrivativa", "editAreaComum", "editAreaTotal", "editFracaoSolo",
                                 "editValorFracao", "editPercentualSolo"},
                                AreaEmOito, FracaoEmOito),
                        this)});
    valoresEmNegrito();
}
