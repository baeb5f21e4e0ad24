#include "dossie.h"

#include "fb.h"
#include "registro.h"
#include "relatorios.h"
#include "tdm.h"

#include <QScopeGuard>

namespace Dossie {

const QStringList& ordem()
{
    static const QStringList nomes = [] {
        QStringList n{QStringLiteral("P1")};
        for (Quadro q : TodosQuadros)
            n << Registro::info(q).relatorio;
        return n;
    }();
    return nomes;
}

Conjunto monta(TDM& dm, const QVariantMap& obra, const QDate& data)
{
    const auto fecha = qScopeGuard([&dm] {
        dm.qryGeral.close();
        dm.qryCalcNormal.close();
    });
    Conjunto c;
    c.documento.title = QStringLiteral("Quadros NBR 12721 - %1")
                            .arg(obra.value(QStringLiteral("CODIGO")).toString().trimmed());
    for (const QString& nome : ordem()) {
        const Relatorios::Relatorio* r = Relatorios::peloNome(nome);
        if (!r)
            continue;
        fb::Query linhas(dm.IBTQDX);
        // Page 1 reads the work's register row.
        linhas.setSql(r->select());
        linhas.setParam(QStringLiteral("ID"), obra.value(QStringLiteral("ID")));
        linhas.open();
        if (linhas.isEmpty()) {
            c.omitidos << r->descricao;
            continue;
        }
        const rpt::Document doc = r->cria(dm, ReportSource{r->quadro, obra, linhas}, data)->gera();
        c.documento.pages += doc.pages;
        c.incluidos << r->nome;
    }
    if (c.documento.pages.isEmpty())
        throw fb::Error(QStringLiteral("A obra não tem quadros com linhas; nada a imprimir."));
    c.documento.orientation = c.documento.pages[0].orientation;
    if (!c.omitidos.isEmpty())
        c.documento.aviso = QStringLiteral("Sem linhas, fora do conjunto: %1")
                                .arg(c.omitidos.join(QStringLiteral("; ")));

    // The numbers, now that the set is known.
    const QString total = QString::number(c.documento.pages.size());
    for (qsizetype p = 0; p < c.documento.pages.size(); ++p)
        for (rpt::Text& t : c.documento.pages[p].texts) {
            if (t.name == u"ppLblFolha")
                t.text = QString::number(p + 1);
            else if (t.name == u"ppLblTotalFolhas")
                t.text = total;
        }
    return c;
}

} // namespace Dossie
