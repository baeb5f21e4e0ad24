#include "relatorios.h"

#include "cursorespera.h"
#include "fb.h"
#include "messages.h"
#include "tdm.h"

#include "imprimeq1.h"
#include "imprimeq2.h"
#include "imprimeq3.h"
#include "imprimeq4.h"
#include "imprimeq4b.h"
#include "imprimelistagem.h"
#include "imprimep1.h"
#include "imprimeq5.h"
#include "imprimememorial.h"
#include "imprimeqra.h"
#include "quadros_sql.h"

#include <QScopeGuard>
#include <optional>

namespace Relatorios {

namespace {
template <typename R> std::unique_ptr<Tfrm_Imprime> cria(TDM& dm, const ReportSource& s, const QDate& d)
{
    return std::make_unique<R>(dm, s, d);
}
template <Tfrm_ImprimeListagem::Tipo T>
std::unique_ptr<Tfrm_Imprime> listagem(TDM& dm, const ReportSource& s, const QDate& d)
{
    return std::make_unique<Tfrm_ImprimeListagem>(dm, s, d, T);
}
} // namespace

const QList<Relatorio>& todos()
{
    static const QList<Relatorio> tabela{
        {QStringLiteral("1"), AbaQ1, QStringLiteral("Quadro I - áreas dos pavimentos"), cria<Tfrm_ImprimeQ1>},
        {QStringLiteral("2"), AbaQ2, QStringLiteral("Quadro II - áreas das unidades autônomas"), cria<Tfrm_ImprimeQ2>},
        {QStringLiteral("3"), AbaQ3, QStringLiteral("Quadro III - custo global e unitário"), cria<Tfrm_ImprimeQ3>},
        {QStringLiteral("4A"), AbaQ4A, QStringLiteral("Quadro IV-A - custo de cada unidade e re-rateio"), cria<Tfrm_ImprimeQ4>},
        {QStringLiteral("4B"), AbaQ4B, QStringLiteral("Quadro IV-B - áreas reais para registro"), cria<Tfrm_ImprimeQ4B>},
        {QStringLiteral("4B1"), AbaQ4B1, QStringLiteral("Quadro IV-B-1 - áreas reais e de terreno para registro"),
         cria<Tfrm_ImprimeQ4B1>, false, {QStringLiteral("4B-1")}},
        {QStringLiteral("5"), AbaQ5, QStringLiteral("Quadro V - informações gerais"), cria<Tfrm_ImprimeQ5>},
        {QStringLiteral("6"), AbaQ6, QStringLiteral("Quadro VI - memorial descritivo dos equipamentos"), cria<Tfrm_ImprimeQ6>},
        {QStringLiteral("7"), AbaQ7, QStringLiteral("Quadro VII - acabamentos das dependências de uso privativo"), cria<Tfrm_ImprimeQ7>},
        {QStringLiteral("8"), AbaQ8, QStringLiteral("Quadro VIII - acabamentos das dependências de uso comum"), cria<Tfrm_ImprimeQ8>},
        {QStringLiteral("RA"), AbaResumoAreas, QStringLiteral("Resumo de Áreas"), cria<Tfrm_ImprimeQRA>},
        {QStringLiteral("P1"), -1, QStringLiteral("Página 1 da NBR - informações preliminares"), cria<Tfrm_ImprimeP1>},
        {QStringLiteral("completa"), -1, QStringLiteral("listagem completa das obras"),
         listagem<Tfrm_ImprimeListagem::Completa>, true},
        {QStringLiteral("resumida"), -1, QStringLiteral("listagem resumida das obras"),
         listagem<Tfrm_ImprimeListagem::Resumida>, true},
    };
    return tabela;
}

const Relatorio* daAba(int aba)
{
    for (const Relatorio& r : todos())
        if (aba >= 0 && r.aba == aba)
            return &r;
    return nullptr;
}

const Relatorio* peloNome(const QString& nome)
{
    for (const Relatorio& r : todos())
        if (r.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0
            || r.apelidos.contains(nome.trimmed(), Qt::CaseInsensitive))
            return &r;
    return nullptr;
}

void visualiza(QWidget* parent, TDM& dm, const std::function<rpt::Document()>& gera,
               const std::function<void(const rpt::Document&, QWidget*)>& mostraPrevia)
{
    QString erro;
    {
        const auto fecha = qScopeGuard([&dm] {
            dm.qryGeral.close();
            dm.qryCalcNormal.close();
        });
        std::optional<rpt::Document> doc;
        try {
            CursorEspera espera;
            doc = gera();
        } catch (const fb::Error& e) {
            erro = e.text();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        // The preview is interactive: no hourglass over it.
        if (doc)
            mostraPrevia(*doc, parent);
    }
    if (!erro.isEmpty())
        Messages::show(parent, {QStringLiteral("Erro"), erro, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace Relatorios
