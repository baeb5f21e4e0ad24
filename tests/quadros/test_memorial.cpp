// Quadros VI to VIII through the workbench, one table of cases over the three tabs:
// numbering in one opening of the dialog, after deletes, the required first field, altering,
// the delete question, and the row buttons as rows come and go.
#include "bancada.h"
#include "scriptedmessages.h"

#include <QtTest>

namespace {

// One table's names for the data-driven slots. Every slot runs once per entry of Listas.
struct Lista {
    Quadro aba;
    const char* n; // "6": suffix of the buttons and the grid
    const char* tabela;
    const char* primeiro; // the required field and its column
    const char* coluna;
    const char* outro; // another field and its column
    const char* outraColuna;
    // The warning shown when the required field is empty.
    const char* exigido;
    // The start of the delete question. The row's name and "?" are appended after it (checked at
    // 871).
    const char* pergunta;
};

// One entry per tab, VI to VIII. VII and VIII share the required field's name and message but
// differ in table and second column.
const Lista Listas[] = {
    {Quadro::VI, "6", "QUADRO6", "editEquipamento", "EQUIPAMENTO", "editDetalhes", "DETALHES",
     "Informe a Descrição do Equipamento.", "Confirma Exclusão do Equipamento "},
    {Quadro::VII, "7", "QUADRO7", "editDependencias", "DEPENDENCIAS", "editOutros", "OUTROS",
     "Informe a Descrição da Dependência.", "Confirma Exclusão da Dependência "},
    {Quadro::VIII, "8", "QUADRO8", "editDependencias", "DEPENDENCIAS", "editPiso", "PISOS",
     "Informe a Descrição da Dependência.", "Confirma Exclusão da Dependência "},
};

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Declaring the pointer type lets it be a QTest data column, so the rows carry a pointer into
// Listas and not a copy.
Q_DECLARE_METATYPE(const Lista*)

class TestMemorial : public QObject {
    Q_OBJECT
    TestDb db;
    std::unique_ptr<TDM> dm;
    // Incremented for each work, so their names run M1, M2, ... and stay distinct within a run.
    int obras = 0;

    // A work with rows 1..quantos named "Um", "Dois", "Três" in the list's table.
    qint64 obraCom(const Lista& l, int quantos)
    {
        const qint64 obra = novaObra(*dm, QStringLiteral("M%1").arg(++obras));
        const QStringList nomes{QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")};
        // Inserts rows straight into the table with ITEM 1..quantos. Only three names exist, so
        // quantos must be 0 to 3.
        for (int i = 1; i <= quantos; ++i)
            executa(*dm,
                    QStringLiteral("insert into %1 (ID_OBRA, ITEM, %2) values (:o, :i, :n)")
                        .arg(u8(l.tabela), u8(l.coluna)),
                    {{QStringLiteral("O"), obra}, {QStringLiteral("I"), i}, {QStringLiteral("N"), nomes[i - 1]}});
        return obra;
    }
    static QToolButton* botao(const Bancada& b, const char* papel, const Lista& l)
    {
        // Builds button names such as "btnIncluiQ6" from the role and the list's suffix.
        return b.achar(qPrintable(QStringLiteral("btn%1Q%2").arg(u8(papel), u8(l.n))));
    }
    static QStringList visiveis(const Bancada& b, const Lista& l)
    {
        QStringList r;
        // Lists the visible row buttons in a fixed order, so the comparisons do not depend on
        // layout.
        for (const char* p : {"Inclui", "Altera", "Exclui", "Imprime"})
            if (!botao(b, p, l)->isHidden())
                r << u8(p);
        return r;
    }
    static void listas()
    {
        QTest::addColumn<const Lista*>("lista");
        for (const Lista& l : Listas)
            QTest::addRow("Quadro %s", l.n) << &l;
    }

private slots:
    void initTestCase() { conecta(db, dm); }

    // Three rows in one opening take 1, 2, 3, the fields cleared after each; the row buttons
    // appear with the first row; blanks are a text.
    void includeThree_data() { listas(); }
    void includeThree()
    {
        QFETCH(const Lista*, lista);
        const Lista& l = *lista;
        Bancada b(*dm, obraCom(l, 0), l.aba);
        QCOMPARE(visiveis(b, l), QStringList{QStringLiteral("Inclui")});
        QList<int> proximos;
        QStringList limpos;
        QStringList botoes;
        ScriptedMessages msgs;
        dirige([&](RowDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro ") + u8(l.n)
                                             + QStringLiteral(" - Inclusão"));
            // The second name is all blanks and the third ends in a space. Both must be stored
            // exactly as typed.
            for (const QString& nome : {QStringLiteral("Elevador"), QStringLiteral("   "), QStringLiteral("Hall ")}) {
                // Reads the next number before each save; the three saves must take 1, 2, 3.
                proximos << dlg->proximoItem();
                digita(dlg, l.primeiro, nome);
                digita(dlg, l.outro, nome + QStringLiteral("!"));
                dlg->btnGrava->click();
                // Both fields joined must be empty after each save, showing that the dialog
                // cleared them.
                limpos << texto(dlg, l.primeiro) + texto(dlg, l.outro);
                botoes = visiveis(b, l);
            }
            // Inclusion keeps the dialog open after saving. dirige closes it with Cancel.
            QVERIFY(dlg->isVisible());
        });
        botao(b, "Inclui", l)->click();
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(proximos, (QList<int>{1, 2, 3}));
        QCOMPARE(limpos, QStringList(3, QString()));
        QCOMPARE(botoes, (QStringList{"Inclui", "Altera", "Exclui", "Imprime"}));
        QCOMPARE(b.itens(), (QList<int>{1, 2, 3}));
        // Stored as typed: no trimming.
        QCOMPARE(b.q().value(1, u8(l.coluna)).toString(), QStringLiteral("   "));
        QCOMPARE(b.q().value(2, u8(l.outraColuna)).toString(), QStringLiteral("Hall !"));
        QVERIFY(b.achar<DataGrid>(qPrintable(QStringLiteral("gridQ") + u8(l.n))));
    }

    // The required field empty: its message, nothing written, the dialog open on the field.
    void requiredField_data() { listas(); }
    void requiredField()
    {
        QFETCH(const Lista*, lista);
        const Lista& l = *lista;
        // One row already stored, so a count of 1 afterwards means the failed save wrote nothing.
        const qint64 obra = obraCom(l, 1);
        Bancada b(*dm, obra, l.aba);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        bool aberto = false;
        QString foco;
        dirige([&](RowDialog* dlg) {
            digita(dlg, l.outro, QStringLiteral("sem nome"));
            dlg->btnGrava->click();
            aberto = dlg->isVisible();
            foco = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
        });
        botao(b, "Inclui", l)->click();
        QVERIFY(aberto);
        QCOMPARE(foco, u8(l.primeiro));
        QCOMPARE(msgs.texts(), QStringList{u8(l.exigido)});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(le(*dm, QStringLiteral("select count(*) from %1 where ID_OBRA=:o").arg(u8(l.tabela)),
                    {{QStringLiteral("O"), obra}})
                     .toInt(),
                 1);
    }

    // Rows 1, 2, 3: deleting the last gives its number again, deleting the middle leaves
    // the gap; No deletes nothing; deleting the only row hides the row buttons.
    void deletes_data()
    {
        QTest::addColumn<const Lista*>("lista");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("apagada");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QList<int>>("depois");
        for (const Lista& l : Listas) {
            // Deleting 3 of 1, 2, 3 lets the new row take 3 again: {1, 2, 3}.
            QTest::addRow("Quadro %s last", l.n)
                << &l << 3 << 3 << int(QMessageBox::Yes) << u8("Três") << QList<int>{1, 2, 3};
            // Deleting 2 leaves {1, 3}, and the new row takes 4: {1, 3, 4}.
            QTest::addRow("Quadro %s middle", l.n)
                << &l << 3 << 2 << int(QMessageBox::Yes) << u8("Dois") << QList<int>{1, 3, 4};
            // No deletes nothing, and the new row takes 4.
            QTest::addRow("Quadro %s no", l.n)
                << &l << 3 << 2 << int(QMessageBox::No) << u8("Dois") << QList<int>{1, 2, 3, 4};
            // Deleting the only row empties the table, and the new row takes 1.
            QTest::addRow("Quadro %s only row", l.n)
                << &l << 1 << 1 << int(QMessageBox::Yes) << u8("Um") << QList<int>{1};
        }
    }
    void deletes()
    {
        QFETCH(const Lista*, lista);
        QFETCH(int, linhas);
        QFETCH(int, apagada);
        QFETCH(int, resposta);
        QFETCH(QString, nome);
        QFETCH(QList<int>, depois);
        const Lista& l = *lista;
        Bancada b(*dm, obraCom(l, linhas), l.aba);
        // Makes the row to delete current, since Exclui acts on the current row.
        b.vaiPara(apagada);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::StandardButton(resposta));
        botao(b, "Exclui", l)->click();
        QCOMPARE(msgs.texts(), QStringList{u8(l.pergunta) + nome + u'?'});
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        // After the question, the first row is current, or none (-1) when the table is empty.
        QCOMPARE(b.q().currentRow(), b.q().isEmpty() ? -1 : 0);
        QCOMPARE(visiveis(b, l), (b.q().isEmpty() ? QStringList{QStringLiteral("Inclui")}
                                                  : QStringList{"Inclui", "Altera", "Exclui", "Imprime"}));
        dirige([&](RowDialog* dlg) {
            digita(dlg, l.primeiro, QStringLiteral("Nova"));
            dlg->btnGrava->click();
        });
        botao(b, "Inclui", l)->click();
        QList<int> itens = b.itens();
        // Sorted because the grid's row order is not checked here, only the set of numbers.
        std::sort(itens.begin(), itens.end());
        QCOMPARE(itens, depois);
        QCOMPARE(visiveis(b, l), (QStringList{"Inclui", "Altera", "Exclui", "Imprime"}));
    }

    // Altering (button or double-click) fills the fields from the row, closes after the
    // save and leaves the altered row current.
    void alter_data()
    {
        QTest::addColumn<const Lista*>("lista");
        QTest::addColumn<bool>("duploClique");
        for (const Lista& l : Listas) {
            QTest::addRow("Quadro %s button", l.n) << &l << false;
            QTest::addRow("Quadro %s double-click", l.n) << &l << true;
        }
    }
    void alter()
    {
        QFETCH(const Lista*, lista);
        QFETCH(bool, duploClique);
        const Lista& l = *lista;
        Bancada b(*dm, obraCom(l, 3), l.aba);
        // Row 2 is made current, so the dialog must show "Dois" (checked at 920).
        b.vaiPara(2);
        QString lido;
        bool fechou = false;
        dirige([&](RowDialog* dlg) {
            lido = texto(dlg, l.primeiro);
            digita(dlg, l.primeiro, QStringLiteral("Dois mudado"));
            dlg->btnGrava->click();
            fechou = !dlg->isVisible();
        });
        if (duploClique) {
            DataGrid* g = b.grade(qPrintable(QStringLiteral("gridQ") + u8(l.n)));
            // Double-clicks the centre of column 2 in the current row, the same row the button
            // would alter.
            QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {},
                               g->view()->visualRect(g->view()->model()->index(b.q().currentRow(), 2)).center());
        } else {
            botao(b, "Altera", l)->click();
        }
        QCOMPARE(lido, QStringLiteral("Dois"));
        QVERIFY(fechou);
        // After the save, row 2 is still current and holds the new text, and no row was added.
        QCOMPARE(b.itemAtual(), 2);
        QCOMPARE(b.q().field(u8(l.coluna)).toString(), QStringLiteral("Dois mudado"));
        QCOMPARE(b.q().rowCount(), 3);
    }
};

// QTEST_MAIN runs the slots. The moc include is needed for the Q_OBJECT class defined here.
QTEST_MAIN(TestMemorial)
#include "test_memorial.moc"
