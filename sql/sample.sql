/*
 * QDX 12721 - one complete sample work, loaded into a new database by
 *     scripts/create-database PATH --sample
 *
 * "Residencial Ipê Amarelo": a residential building in Curitiba/PR with a
 * garage basement, a ground floor with two shops, eight identical standard
 * floors of four flats (two types) and a top floor with two penthouses.
 * Two type-B flats and shop 02 are given to the land owner in payment of the
 * land (sub-rogated units).  Every table is calculated by its procedures;
 * Quadro II in mode "2" (rounding to 2 places).
 */

set term ^ ;

execute block
as
declare variable ID integer;
declare variable T18 numeric(18,2);
begin
  insert into OBRAS (CODIGO, OBRA, ENDERECO_OBRA, BAIRRO_OBRA, CIDADE_OBRA, CEP_OBRA, UF_OBRA,
                     DESIGNACAO_PROJETO_PADRAO, INCORPORADOR, CNPJ_CPF, ENDERECO_INCORPORADOR,
                     PROFISSIONAL, CREA, ART, QUANTIDADE_UNIDADES, PADRAO_ACABAMENTO,
                     NUMERO_PAVIMENTOS, VAGAS_UNIDADE, VAGAS_ACESSORIO_UNIDADE, VAGAS_USO_COMUM,
                     AREA_TERRENO, VALOR_TERRENO, DATA_APROVACAO, NUMERO_ALVARA)
    values ('IPE-01', 'Residencial Ipê Amarelo', 'Rua das Araucárias, 1250',
            'Jardim Botânico', 'Curitiba', '80210150', 'PR',
            'R', 'Ipê Empreendimentos Imobiliários Ltda.', '12345678000190',
            'Av. Sete de Setembro, 4100, sala 802 - Batel - Curitiba/PR',
            'Eng. Mariana Kowalski Ferreira', 'PR-98765/D', '1720245511',
            36, 'Normal', 11, 0, 36, 2,
            1200.00, 2400000.00, '2024-02-19 00:00:00', '2024/0371')
    returning ID into :ID;

  /* Quadro I: floors (areas of ONE floor; QUANTIDADE identical floors) */
  insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA3, COLUNA4, COLUNA7, COLUNA8,
                       COLUNA9, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE)
    select :ID, ITEM, PAVIMENTO, C2, C3, C4, C7, C8, C9, C12, C13, C14, QUANTIDADE from (
      -- ITEM, floor, columns 2, 3, 4, 7, 8, 9, 12, 13, 14, identical floors
      select 1 as ITEM, cast('Subsolo - Garagem' as varchar(40)) as PAVIMENTO,
                                                        0 as C2, 0 as C3, 0 as C4, 0 as C7, 450.00 as C8, 225.00 as C9,
                                                        180.00 as C12, 620.00 as C13, 310.00 as C14, 1 as QUANTIDADE from RDB$DATABASE union all
      select 2, 'Térreo',                               158.00,   0,     0,     0,      0,      0,  210.00,  95.00,  28.50, 1 from RDB$DATABASE union all
      select 3, 'Pavimento Tipo (1º ao 8º)',            286.30, 23.20, 11.60,  0,      0,      0,   38.40,   0,      0,    8 from RDB$DATABASE union all
      select 4, 'Cobertura (9º pavimento)',             281.50, 93.40, 28.02,  0,      0,      0,   38.40,   0,      0,    1 from RDB$DATABASE union all
      select 5, 'Barrilete e Casa de Máquinas',           0,     0,     0,     0,      0,      0,   24.60,  18.00,   9.00, 1 from RDB$DATABASE);

  /* Quadro II: units (areas of ONE unit; the garage spaces are common area
     of non-proportional division, real 26 and equivalent 27) */
  insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA25,
                       COLUNA26, COLUNA27, QUANTIDADE)
    select :ID, ITEM, UNIDADE, C20, C21, C22, C25, C26, C27, QUANTIDADE from (
      -- ITEM, unit, columns 20, 21, 22, 25, 26, 27, identical units
      select 1 as ITEM, cast('Loja 01' as varchar(40)) as UNIDADE,
                                                  85.40 as C20, 0 as C21, 0 as C22, 0 as C25, 0 as C26, 0 as C27,
                                                  1 as QUANTIDADE from RDB$DATABASE union all
      select 2, 'Loja 02',                         72.60,  0,     0,     0,   0,     0,      1 from RDB$DATABASE union all
      select 3, 'Apto tipo A (finais 01 e 02)',    78.35,  6.20,  3.10,  0,  12.50,  6.25,  16 from RDB$DATABASE union all
      select 4, 'Apto tipo B (finais 03 e 04)',    64.80,  5.40,  2.70,  0,  12.50,  6.25,  16 from RDB$DATABASE union all
      select 5, 'Cobertura 901',                  142.60, 48.30, 14.49,  0,  25.00, 12.50,   1 from RDB$DATABASE union all
      select 6, 'Cobertura 902',                  138.90, 45.10, 13.53,  0,  25.00, 12.50,   1 from RDB$DATABASE);

  /* Quadro III: cost of the standard project R8-N (CUB of March 2024) and the
     items outside the unit cost; TOTALQ3 = CUB x T18 + the 24 items, with
     T18 = total equivalent area of Quadro I rounded to 2 places */
  select cast(sum(COLUNA18 * QUANTIDADE) as numeric(18,2)) from QUADRO1 where ID_OBRA = :ID
    into :T18;
  update QUADRO3 set
      DESIGNACAO = 'R8-N', PADRAOACABAMENTO = 'Normal', PAVIMENTOS = 8, AREA = 5998.73,
      QUARTOS = 3, SALAS = 1, BANHEIROS = 2, QEMPREGADO = 1,
      SINDICATO = 'Sinduscon-PR', CUB = 2187.63, PMATERIAL = 45.30, PMAODEOBRA = 54.70,
      DATA = '2024-03-01',
      FUNDACOES = 385000.00, ELEVADORES = 298000.00, FOGOES = 0, AQUECEDORES = 42500.00,
      BOMBASRECALQUE = 18700.00, INCINERACAO = 0, ARCONDICIONADO = 0, CALEFACAO = 0,
      VENTILACAO = 6400.00, OUTROS1 = 0, PLAYGROUND = 24800.00, URBANIZACAO = 15600.00,
      RECREACAO = 38900.00, AJARDINAMENTO = 12300.00, INSTALACAOCONDOMINIO = 0,
      OUTROS2 = 0, OUTROSSERVICOS = 9800.00,
      IMPOSTOS = 96400.00, PROJETOARQUITETONICO = 84000.00, PROJETOESTRUTURAL = 52000.00,
      PROJETOINSTALACOES = 31500.00, PROJETOSESPECIAIS = 12800.00,
      RENUMCONSTRUTOR = 0, RENUMINCORPORADOR = 0
    where ID_OBRA = :ID;
  update QUADRO3 set TOTALQ3 =
      CUB * :T18 + FUNDACOES + ELEVADORES + FOGOES + AQUECEDORES + BOMBASRECALQUE +
      INCINERACAO + ARCONDICIONADO + CALEFACAO + VENTILACAO + OUTROS1 + PLAYGROUND +
      URBANIZACAO + RECREACAO + AJARDINAMENTO + INSTALACAOCONDOMINIO + OUTROS2 +
      OUTROSSERVICOS + IMPOSTOS + PROJETOARQUITETONICO + PROJETOESTRUTURAL +
      PROJETOINSTALACOES + PROJETOSESPECIAIS + RENUMCONSTRUTOR + RENUMINCORPORADOR
    where ID_OBRA = :ID;

  /* Quadro II calculation in mode "2" */
  execute procedure QUADRO2_31_2COL(:ID);
  update OBRAS set TIPO_CALCULO = '2' where ID = :ID;

  /* Quadro IV-A: two type-B flats and shop 02 given in payment of the land */
  update QUADRO4A set COLUNA51 = 2 where ID_OBRA = :ID and ITEM = 4;
  update QUADRO4A set COLUNA51 = 1 where ID_OBRA = :ID and ITEM = 2;
  execute procedure QUADRO4_CALC(:ID);
  update QUADRO4ASUBROGADAS set
      SUB1 = 'Unidades 103 e 203 (apto tipo B) e Loja 02 dadas',
      SUB2 = 'em pagamento do terreno ao seu proprietário,',
      SUB3 = 'conforme escritura de permuta de 12/01/2024.'
    where ID_OBRA = :ID;

  /* Quadros IV-B, IV-B-1 and the area summary */
  execute procedure QUADRO4B_REFAZ(:ID);
  execute procedure QUADRO4B_CALC(:ID);
  update QUADRO4B set OBSERVACOES = 'Com 1 vaga' where ID_OBRA = :ID and ITEM in (3, 4);
  update QUADRO4B set OBSERVACOES = 'Com 2 vagas' where ID_OBRA = :ID and ITEM in (5, 6);
  execute procedure QUADRO4B1_REFAZ(:ID);
  -- the two shops have the front garden for their exclusive use
  update QUADRO4B1 set COLUNAG = 35.00 where ID_OBRA = :ID and ITEM in (1, 2);
  execute procedure QUADRO4B1_CALC(:ID);
  execute procedure RESUMOAREA_REFAZ(:ID);
  execute procedure RESUMOAREA_CALC(:ID);

  /* Quadro V: general information */
  update QUADRO5 set TEXTO =
      'Edifício residencial multifamiliar com 11 pavimentos: subsolo de garagem, térreo com' || ascii_char(13) || ascii_char(10) ||
      'duas lojas, oito pavimentos-tipo com quatro apartamentos cada e pavimento de' || ascii_char(13) || ascii_char(10) ||
      'cobertura com dois apartamentos duplex, barrilete e casa de máquinas.' || ascii_char(13) || ascii_char(10) ||
      'Estrutura em concreto armado moldado in loco; vedações em blocos cerâmicos;' || ascii_char(13) || ascii_char(10) ||
      'dois elevadores sociais para 8 passageiros; 36 vagas de garagem vinculadas às unidades' || ascii_char(13) || ascii_char(10) ||
      'e 2 vagas de uso comum (visitantes).' || ascii_char(13) || ascii_char(10) ||
      'Prazo previsto de carência: 180 dias a contar do registro da incorporação.'
    where ID_OBRA = :ID;

  /* Quadro VI: equipment */
  insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO, TIPO, ACABAMENTO, DETALHES)
    -- (the texts are trimmed: a union of literals pads them to the longest)
    select :ID, ITEM, trim(EQUIPAMENTO), trim(TIPO), trim(ACABAMENTO), trim(DETALHES) from (
      select 1 as ITEM, 'Elevadores' as EQUIPAMENTO,
             'Social, 8 passageiros, 2 unidades' as TIPO, 'Cabine em aço inox escovado' as ACABAMENTO, 'Velocidade 1,0 m/s, 12 paradas' as DETALHES from RDB$DATABASE union all
      select 2, 'Bombas de recalque', 'Centrífuga, 2 unidades (1 reserva)', 'Padrão do fabricante', 'Acionamento automático por boia' from RDB$DATABASE union all
      select 3, 'Aquecimento de água', 'Aquecedor a gás de passagem', 'Padrão do fabricante', 'Um por apartamento, na área de serviço' from RDB$DATABASE union all
      select 4, 'Portão da garagem', 'Basculante automatizado', 'Chapa de aço pintada', 'Controle remoto por unidade' from RDB$DATABASE);

  /* Quadro VII: finishes of the private rooms */
  insert into QUADRO7 (ID_OBRA, ITEM, DEPENDENCIAS, PISOS, PAREDES, TETOS, OUTROS)
    select :ID, ITEM, trim(DEPENDENCIAS), trim(PISOS), trim(PAREDES), trim(TETOS), trim(OUTROS) from (
      select 1 as ITEM, 'Salas e dormitórios' as DEPENDENCIAS,
             'Laminado de madeira' as PISOS, 'Massa corrida e pintura acrílica' as PAREDES, 'Gesso liso e pintura PVA' as TETOS, 'Rodapé de madeira' as OUTROS from RDB$DATABASE union all
      select 2, 'Cozinha e área de serviço', 'Porcelanato 60x60', 'Cerâmica até o teto', 'Gesso liso e pintura PVA', 'Bancada de granito' from RDB$DATABASE union all
      select 3, 'Banheiros', 'Porcelanato 60x60', 'Cerâmica até o teto', 'Forro de gesso', 'Louças e metais cromados' from RDB$DATABASE union all
      select 4, 'Sacadas e terraços', 'Porcelanato antiderrapante', 'Textura acrílica', 'Pintura acrílica', 'Guarda-corpo de vidro' from RDB$DATABASE);

  /* Quadro VIII: finishes of the common rooms */
  insert into QUADRO8 (ID_OBRA, ITEM, DEPENDENCIAS, PISOS, PAREDES, TETOS, OUTROS)
    select :ID, ITEM, trim(DEPENDENCIAS), trim(PISOS), trim(PAREDES), trim(TETOS), trim(OUTROS) from (
      select 1 as ITEM, 'Hall social' as DEPENDENCIAS,
             'Granito polido' as PISOS, 'Massa corrida e pintura acrílica' as PAREDES, 'Forro de gesso rebaixado' as TETOS, 'Iluminação em LED' as OUTROS from RDB$DATABASE union all
      select 2, 'Escadas e circulações', 'Granilite', 'Pintura acrílica', 'Pintura PVA', 'Corrimão metálico' from RDB$DATABASE union all
      select 3, 'Garagem', 'Concreto polido', 'Pintura acrílica até 1,20 m', 'Concreto aparente', 'Demarcação das vagas' from RDB$DATABASE union all
      select 4, 'Salão de festas', 'Porcelanato 80x80', 'Massa corrida e pintura acrílica', 'Forro de gesso', 'Copa com bancada de granito' from RDB$DATABASE);
end^

set term ; ^

commit;
