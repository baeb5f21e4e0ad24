#include "relatorios.h"

#include "cursorespera.h"
#include "fb.h"
#include "messages.h"
#include "tdm.h"

#include "imprimelistagem.h"
#include "imprimememorial.h"
#include "imprimep1.h"
#include "imprimeq1.h"
#include "imprimeq2.h"
#include "imprimeq3.h"
#include "imprimeq4.h"
#include "imprimeq4b.h"
#include "imprimeq5.h"
#include "imprimeqra.h"

#include <QScopeGuard>
#include <optional>

namespace Relatorios {

namespace {
template <typename R> std::unique_ptr<Tfrm_Imprime> cria(TDM& dm, const ReportSource& s, const QDate& d)
{
    // Matches Relatorio::Criador's signature, so one instantiation per form type can be stored as
    // a plain function pointer.
    return std::make_unique<R>(dm, s, d);
}
template <Tfrm_ImprimeListagem::Tipo T>
std::unique_ptr<Tfrm_Imprime> listagem(TDM& dm, const ReportSource& s, const QDate& d)
{
    // Both listings share one form type; the template argument fixes which kind each table entry
    // creates.
    return std::make_unique<Tfrm_ImprimeListagem>(dm, s, d, T);
}

Relatorio::Criador criador(Quadro q)
{
    switch (q) {
    case Quadro::I: return cria<Tfrm_ImprimeQ1>;
    case Quadro::II: return cria<Tfrm_ImprimeQ2>;
    case Quadro::III: return cria<Tfrm_ImprimeQ3>;
    case Quadro::IVA: return cria<Tfrm_ImprimeQ4>;
    case Quadro::IVB: return cria<Tfrm_ImprimeQ4B>;
    case Quadro::IVB1: return cria<Tfrm_ImprimeQ4B1>;
    case Quadro::V: return cria<Tfrm_ImprimeQ5>;
    case Quadro::VI: return cria<Tfrm_ImprimeQ6>;
    case Quadro::VII: return cria<Tfrm_ImprimeQ7>;
    case Quadro::VIII: return cria<Tfrm_ImprimeQ8>;
    case Quadro::ResumoAreas: return cria<Tfrm_ImprimeQRA>;
    }
    // Reached only for a value no case names; that entry then has a null creator.
    return nullptr;
}

} // namespace

QString Relatorio::select() const
{
    // Without a Quadro (page 1 and the listings), the rows are the work's own OBRAS row, selected
    // by the same :ID parameter.
    return quadro ? Registro::info(*quadro).select : QStringLiteral("select * from OBRAS where ID = :ID");
}

const QList<Relatorio>& todos()
{
    // Built on the first call and kept for the program's life, so the references and pointers
    // handed out by doQuadro and peloNome stay valid.
    static const QList<Relatorio> tabela = [] {
        QList<Relatorio> t;
        for (Quadro q : TodosQuadros) {
            const InfoQuadro& i = Registro::info(q);
            // The fields follow Relatorio's order: nome, quadro, descricao, cria, listagem,
            // apelidos.
            t.append({i.relatorio, q, i.descricaoRelatorio, criador(q), false, i.apelidos});
        }
        t.append({QStringLiteral("P1"), std::nullopt, QStringLiteral("Página 1 da NBR - informações preliminares"),
                  cria<Tfrm_ImprimeP1>});
        t.append({QStringLiteral("completa"), std::nullopt, QStringLiteral("listagem completa das obras"),
                  listagem<Tfrm_ImprimeListagem::Completa>, true});
        t.append({QStringLiteral("resumida"), std::nullopt, QStringLiteral("listagem resumida das obras"),
                  listagem<Tfrm_ImprimeListagem::Resumida>, true});
        return t;
    }();
    return tabela;
}

const Relatorio& doQuadro(Quadro q)
{
    return todos()[pagina(q)];
}

const Relatorio* peloNome(const QString& nome)
{
    // The name is trimmed and compared without case, e.g. " 4a " finds the entry named "4A". The
    // first entry whose name or alias matches wins.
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
        // Runs when the inner block ends, whether it ends normally or through an exception not
        // caught below, so both queries are closed after the preview returns.
        const auto fecha = qScopeGuard([&dm] {
            dm.qryGeral.close();
            dm.qryCalcNormal.close();
        });
        std::optional<rpt::Document> doc;
        try {
            // Scoped inside the try, so the wait cursor is gone before the preview opens.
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
    // Shown outside the block, so the queries are already closed when the box appears.
    if (!erro.isEmpty())
        Messages::show(parent, {QStringLiteral("Erro"), erro, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace Relatorios
