/*
 * Version 3 -> 4: the calculations, the rounding of mode "2" and the copy of a
 * work do less work for the same results.
 *   - QUADRO2, QUADRO4A, QUADRO4B, QUADRO4B1 and RESUMOAREA gain RESERVA: a
 *     new row is stored wide enough for the values its calculation will
 *     write, and the procedures that fill them empty it, so the row is not
 *     split across pages (see qdx.sql).  Rows stored before this version keep
 *     their layout (RESERVA null); a backup and restore stores them whole.
 *   - The four per-unit tables lose their second foreign key to OBRAS: they
 *     reach it through QUADRO2, and its index only slowed every copy, insert
 *     and delete of their rows.
 *   - The rounding procedures of mode "2" (QDX_DISTRIBUI, QDX_QUADRO2_CALCULA
 *     and QUADRO4_CALC) are made again by 005.sql, with their scratch table.
 * Every stored value stays as it is.
 */

set term ^ ;

-- each column only where it is missing, as wide as in qdx.sql (LARGURA octets
-- 01 02 01 02 ...)
execute block as
declare variable TABELA varchar(31);
declare variable LARGURA integer;
begin
  for select TABELA, LARGURA
        from (select 'QUADRO2' as TABELA, 48 as LARGURA from RDB$DATABASE
              union all select 'QUADRO4A', 72 from RDB$DATABASE
              union all select 'QUADRO4B', 40 from RDB$DATABASE
              union all select 'QUADRO4B1', 48 from RDB$DATABASE
              union all select 'RESUMOAREA', 44 from RDB$DATABASE) t
       where not exists(select 1 from RDB$RELATION_FIELDS
                         where RDB$RELATION_NAME = t.TABELA and RDB$FIELD_NAME = 'RESERVA')
        into :TABELA, :LARGURA
  do
    execute statement 'alter table ' || TABELA || ' add RESERVA varchar(' || LARGURA ||
                      ') character set octets default x''' || lpad('', 2 * LARGURA, '0102') || '''';
end^

-- (a database that never had these keys is left as it is)
execute block as
declare variable TABELA varchar(31);
declare variable CHAVE varchar(31);
begin
  for select trim(RDB$RELATION_NAME), trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS
       where RDB$CONSTRAINT_NAME in ('FK_QUADRO4A_OBRAS', 'FK_QUADRO4B_OBRAS',
                                     'FK_QUADRO4B1_OBRAS', 'FK_RESUMOAREA_OBRAS')
      into :TABELA, :CHAVE
  do
    execute statement 'alter table ' || TABELA || ' drop constraint ' || CHAVE;
end^

-- the procedures below name the new columns
commit^

create or alter procedure QUADRO4B_REFAZ (IDOBRA integer)
as
begin
  merge into QUADRO4B t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA20, COLUNA21, COLUNA23,
                COLUNA28 + COLUNA35 as E, COLUNA37, COLUNA31
           from QUADRO2 where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.COLUNAB is distinct from s.COLUNA20 or t.COLUNAC is distinct from s.COLUNA21
                    or t.COLUNAD is distinct from s.COLUNA23 or t.COLUNAE is distinct from s.E
                    or t.COLUNAF is distinct from s.COLUNA37 or t.COLUNAG is distinct from s.COLUNA31) then
    update set RESERVA = null,
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, COLUNAB = s.COLUNA20,
       COLUNAC = s.COLUNA21, COLUNAD = s.COLUNA23, COLUNAE = s.E, COLUNAF = s.COLUNA37,
       COLUNAG = s.COLUNA31
  when not matched then insert
       (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG)
       values (s.ID_OBRA, s.ITEM, null, s.UNIDADE, s.QUANTIDADE, s.COLUNA20, s.COLUNA21,
               s.COLUNA23, s.E, s.COLUNA37, s.COLUNA31);
end^

create or alter procedure QUADRO4B_CALC (IDOBRA integer)
as
declare variable SG double precision;
declare variable SF double precision;
declare variable N integer;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
begin
  select count(*), sum(COLUNAG * QUANTIDADE),
         sum((coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) + coalesce(COLUNAE, 0)) * QUANTIDADE)
    from QUADRO4B where ID_OBRA = :IDOBRA
    into :N, :SG, :SF;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  merge into QUADRO4B t
  using (select ITEM, D, D + E as F, iif(:POR_AREA = 0, G, D + E) / :DIVISOR as G
           from (select ITEM, coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) as D,
                        coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G
                   from QUADRO4B where ID_OBRA = :IDOBRA)) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNAD is distinct from s.D or t.COLUNAF is distinct from s.F
                    or t.COLUNAG is distinct from s.G) then
    update set RESERVA = null, COLUNAD = s.D, COLUNAF = s.F, COLUNAG = s.G;
end^

create or alter procedure QUADRO4B1_REFAZ (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
begin
  TERRENO = coalesce((select AREA_TERRENO from OBRAS where ID = :IDOBRA), 0);
  merge into QUADRO4B1 t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA20, COLUNA21, COLUNA23,
                COLUNA28 + COLUNA35 as E, COLUNA37, COLUNA31,
                QDX_VALOR(COLUNA31 * :TERRENO) as H
           from QUADRO2 where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.COLUNAB is distinct from s.COLUNA20 or t.COLUNAC is distinct from s.COLUNA21
                    or t.COLUNAD is distinct from s.COLUNA23 or t.COLUNAE is distinct from s.E
                    or t.COLUNAF is distinct from s.COLUNA37 or t.COLUNAG is distinct from 0
                    or t.COLUNAH is distinct from s.H or t.COLUNAI is distinct from s.H
                    or t.COLUNAJ is distinct from s.COLUNA31) then
    update set RESERVA = null,
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, COLUNAB = s.COLUNA20,
       COLUNAC = s.COLUNA21, COLUNAD = s.COLUNA23, COLUNAE = s.E, COLUNAF = s.COLUNA37,
       COLUNAG = 0, COLUNAH = s.H, COLUNAI = s.H, COLUNAJ = s.COLUNA31
  when not matched then insert
       (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF,
        COLUNAG, COLUNAH, COLUNAI, COLUNAJ)
       values (s.ID_OBRA, s.ITEM, null, s.UNIDADE, s.QUANTIDADE, s.COLUNA20, s.COLUNA21,
               s.COLUNA23, s.E, s.COLUNA37, 0, s.H, s.H, s.COLUNA31);
end^

create or alter procedure QUADRO4B1_CALC (IDOBRA integer)
as
declare variable SG double precision;
declare variable SF double precision;
declare variable SEXCL numeric(18,8);
declare variable N integer;
declare variable TERRENO numeric(18,4);
declare variable LIVRE double precision;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
begin
  TERRENO = coalesce((select AREA_TERRENO from OBRAS where ID = :IDOBRA), 0);
  select count(*), sum(COLUNAJ * QUANTIDADE),
         sum((coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) + coalesce(COLUNAE, 0)) * QUANTIDADE),
         coalesce(sum(coalesce(COLUNAG, 0) * QUANTIDADE), 0)
    from QUADRO4B1 where ID_OBRA = :IDOBRA
    into :N, :SG, :SF, :SEXCL;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  if (SEXCL > TERRENO) then
    exception QDX_TERRENO_EXCEDIDO;
  LIVRE = TERRENO - SEXCL;
  merge into QUADRO4B1 t
  using (select ITEM, D, F, G, J, QDX_VALOR(J * :LIVRE) as H
           from (select ITEM, D, D + E as F, G, iif(:POR_AREA = 0, J, D + E) / :DIVISOR as J
                   from (select ITEM, coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) as D,
                                coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G,
                                coalesce(COLUNAJ, 0) as J
                           from QUADRO4B1 where ID_OBRA = :IDOBRA))) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNAD is distinct from s.D or t.COLUNAF is distinct from s.F
                    or t.COLUNAG is distinct from s.G or t.COLUNAH is distinct from s.H
                    or t.COLUNAI is distinct from s.G + s.H or t.COLUNAJ is distinct from s.J) then
    update set RESERVA = null, COLUNAD = s.D, COLUNAF = s.F, COLUNAG = s.G, COLUNAH = s.H, COLUNAI = s.G + s.H,
               COLUNAJ = s.J;
end^

create or alter procedure RESUMOAREA_REFAZ (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
declare variable VALOR numeric(18,4);
begin
  select coalesce(AREA_TERRENO, 0), coalesce(VALOR_TERRENO, 0) from OBRAS where ID = :IDOBRA
    into :TERRENO, :VALOR;
  TERRENO = coalesce(TERRENO, 0);
  VALOR = coalesce(VALOR, 0);
  merge into RESUMOAREA t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA23, AC, COLUNA37, COLUNA31,
                QDX_VALOR(COLUNA31 * :VALOR) as V, COLUNA31 * :TERRENO as P
           from (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA23, COLUNA28 + COLUNA35 as AC,
                        COLUNA37, COLUNA31
                   from QUADRO2 where ID_OBRA = :IDOBRA)) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.AREA_PRIVATIVA is distinct from s.COLUNA23 or t.AREA_COMUM is distinct from s.AC
                    or t.AREA_TOTAL is distinct from s.COLUNA37 or t.FRACAO_SOLO is distinct from s.COLUNA31
                    or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
    update set RESERVA = null,
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, AREA_PRIVATIVA = s.COLUNA23,
       AREA_COMUM = s.AC, AREA_TOTAL = s.COLUNA37, FRACAO_SOLO = s.COLUNA31,
       VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P
  when not matched then insert
       (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, AREA_PRIVATIVA, AREA_COMUM, AREA_TOTAL,
        FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO)
       values (s.ID_OBRA, s.ITEM, null, s.UNIDADE, s.QUANTIDADE, s.COLUNA23, s.AC, s.COLUNA37,
               s.COLUNA31, s.V, s.P);
end^

create or alter procedure RESUMOAREA_CALC (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
declare variable VALOR numeric(18,4);
declare variable SG double precision;
declare variable SF double precision;
declare variable N integer;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
begin
  select coalesce(AREA_TERRENO, 0), coalesce(VALOR_TERRENO, 0) from OBRAS where ID = :IDOBRA
    into :TERRENO, :VALOR;
  TERRENO = coalesce(TERRENO, 0);
  VALOR = coalesce(VALOR, 0);
  select count(*), sum(FRACAO_SOLO * QUANTIDADE),
         sum((coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0)) * QUANTIDADE)
    from RESUMOAREA where ID_OBRA = :IDOBRA
    into :N, :SG, :SF;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  merge into RESUMOAREA t
  using (select ITEM, T, F, QDX_VALOR(F * :VALOR) as V, F * :TERRENO as P
           from (select ITEM, T, iif(:POR_AREA = 0, F, T) / :DIVISOR as F
                   from (select ITEM, coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0) as T,
                                coalesce(FRACAO_SOLO, 0) as F
                           from RESUMOAREA where ID_OBRA = :IDOBRA))) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.AREA_TOTAL is distinct from s.T or t.FRACAO_SOLO is distinct from s.F
                    or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
    update set RESERVA = null, AREA_TOTAL = s.T, FRACAO_SOLO = s.F, VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P;
end^

create or alter procedure COPIA_OBRA (IDOBRA integer, NOME varchar(50), CODOBRA varchar(10))
returns (ID_NOVO integer)
as
declare variable N integer;
declare variable ITEM integer;
declare variable UNIDADE varchar(40);
declare variable QUANTIDADE numeric(18,4);
begin
  if (not exists(select 1 from OBRAS where ID = :IDOBRA)) then
    exception QDX_OBRA_INEXISTENTE;

  insert into OBRAS (CODIGO, OBRA, ENDERECO_OBRA, BAIRRO_OBRA, CIDADE_OBRA, CEP_OBRA, UF_OBRA,
                     DESIGNACAO_PROJETO_PADRAO, INCORPORADOR, CNPJ_CPF, ENDERECO_INCORPORADOR,
                     PROFISSIONAL, CREA, ART, QUANTIDADE_UNIDADES, PADRAO_ACABAMENTO,
                     NUMERO_PAVIMENTOS, VAGAS_UNIDADE, VAGAS_ACESSORIO_UNIDADE, VAGAS_USO_COMUM,
                     AREA_TERRENO, VALOR_TERRENO, DATA_APROVACAO, NUMERO_ALVARA, TIPO_CALCULO)
    select :CODOBRA, :NOME, ENDERECO_OBRA, BAIRRO_OBRA, CIDADE_OBRA, CEP_OBRA, UF_OBRA,
           DESIGNACAO_PROJETO_PADRAO, INCORPORADOR, CNPJ_CPF, ENDERECO_INCORPORADOR,
           PROFISSIONAL, CREA, ART, QUANTIDADE_UNIDADES, PADRAO_ACABAMENTO,
           NUMERO_PAVIMENTOS, VAGAS_UNIDADE, VAGAS_ACESSORIO_UNIDADE, VAGAS_USO_COMUM,
           AREA_TERRENO, VALOR_TERRENO, DATA_APROVACAO, NUMERO_ALVARA, TIPO_CALCULO
      from OBRAS where ID = :IDOBRA
    returning ID into :ID_NOVO;

  -- one-row tables (created by the insert above)
  merge into QUADRO3 t
  using (select * from QUADRO3 where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = :ID_NOVO
  when matched then update set
       DESIGNACAO = s.DESIGNACAO, PADRAOACABAMENTO = s.PADRAOACABAMENTO,
       PAVIMENTOS = s.PAVIMENTOS, QUARTOS = s.QUARTOS, SALAS = s.SALAS,
       BANHEIROS = s.BANHEIROS, QEMPREGADO = s.QEMPREGADO, SINDICATO = s.SINDICATO,
       AREA = s.AREA, CUB = s.CUB, PMATERIAL = s.PMATERIAL, PMAODEOBRA = s.PMAODEOBRA,
       DATA = s.DATA, FUNDACOES = s.FUNDACOES, ELEVADORES = s.ELEVADORES, FOGOES = s.FOGOES,
       AQUECEDORES = s.AQUECEDORES, BOMBASRECALQUE = s.BOMBASRECALQUE,
       INCINERACAO = s.INCINERACAO, ARCONDICIONADO = s.ARCONDICIONADO,
       CALEFACAO = s.CALEFACAO, VENTILACAO = s.VENTILACAO, OUTROS1 = s.OUTROS1,
       PLAYGROUND = s.PLAYGROUND, URBANIZACAO = s.URBANIZACAO, RECREACAO = s.RECREACAO,
       AJARDINAMENTO = s.AJARDINAMENTO, INSTALACAOCONDOMINIO = s.INSTALACAOCONDOMINIO,
       OUTROS2 = s.OUTROS2, OUTROSSERVICOS = s.OUTROSSERVICOS, IMPOSTOS = s.IMPOSTOS,
       PROJETOARQUITETONICO = s.PROJETOARQUITETONICO, PROJETOESTRUTURAL = s.PROJETOESTRUTURAL,
       PROJETOINSTALACOES = s.PROJETOINSTALACOES, PROJETOSESPECIAIS = s.PROJETOSESPECIAIS,
       RENUMCONSTRUTOR = s.RENUMCONSTRUTOR, RENUMINCORPORADOR = s.RENUMINCORPORADOR,
       TOTALQ3 = s.TOTALQ3;
  update QUADRO5 set TEXTO = (select TEXTO from QUADRO5 where ID_OBRA = :IDOBRA)
   where ID_OBRA = :ID_NOVO and exists(select 1 from QUADRO5 where ID_OBRA = :IDOBRA);
  merge into QUADRO4ASUBROGADAS t
  using (select SUB1, SUB2, SUB3 from QUADRO4ASUBROGADAS where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = :ID_NOVO
  when matched then update set SUB1 = s.SUB1, SUB2 = s.SUB2, SUB3 = s.SUB3;

  -- floors and units, and the units' rows in IV-A, IV-B, IV-B-1 and the
  -- area summary copied as they are (the QUADRO2 insert trigger stands
  -- aside for the new work meanwhile)
  insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA3, COLUNA4, COLUNA7, COLUNA8,
                       COLUNA9, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE)
    select :ID_NOVO, ITEM, COLUNA1, COLUNA2, COLUNA3, COLUNA4, COLUNA7, COLUNA8,
           COLUNA9, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE
      from QUADRO1 where ID_OBRA = :IDOBRA;
  rdb$set_context('USER_TRANSACTION', 'QDX_COPIA_OBRA', ID_NOVO);
  insert into QUADRO2 (ID_OBRA, ITEM, RESERVA, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA25,
                       COLUNA26, COLUNA27, COLUNA31, COLUNA32, COLUNA33, COLUNA34, COLUNA35,
                       COLUNA36, COLUNA37, COLUNA38, QUANTIDADE, PARTE_AREA_COMUM, OBSERVACOES)
    select :ID_NOVO, ITEM, RESERVA, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA25,
           COLUNA26, COLUNA27, COLUNA31, COLUNA32, COLUNA33, COLUNA34, COLUNA35,
           COLUNA36, COLUNA37, COLUNA38, QUANTIDADE, PARTE_AREA_COMUM, OBSERVACOES
      from QUADRO2 where ID_OBRA = :IDOBRA;
  rdb$set_context('USER_TRANSACTION', 'QDX_COPIA_OBRA', null);

  insert into QUADRO4A (ID_OBRA, ITEM, RESERVA, UNIDADE, COLUNA40, COLUNA41, COLUNA42, COLUNA43,
                        COLUNA44, COLUNA45, COLUNA46, COLUNA47, COLUNA48, COLUNA49, COLUNA50,
                        COLUNA51, COLUNA52, OBSERVACOES)
    select :ID_NOVO, ITEM, RESERVA, UNIDADE, COLUNA40, COLUNA41, COLUNA42, COLUNA43,
           COLUNA44, COLUNA45, COLUNA46, COLUNA47, COLUNA48, COLUNA49, COLUNA50,
           COLUNA51, COLUNA52, OBSERVACOES
      from QUADRO4A where ID_OBRA = :IDOBRA;
  insert into QUADRO4B (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, OBSERVACOES, COLUNAB, COLUNAC,
                        COLUNAD, COLUNAE, COLUNAF, COLUNAG)
    select :ID_NOVO, ITEM, RESERVA, UNIDADE, QUANTIDADE, OBSERVACOES, COLUNAB, COLUNAC,
           COLUNAD, COLUNAE, COLUNAF, COLUNAG
      from QUADRO4B where ID_OBRA = :IDOBRA;
  insert into QUADRO4B1 (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, OBSERVACOES, COLUNAB, COLUNAC,
                         COLUNAD, COLUNAE, COLUNAF, COLUNAG, COLUNAH, COLUNAI, COLUNAJ)
    select :ID_NOVO, ITEM, RESERVA, UNIDADE, QUANTIDADE, OBSERVACOES, COLUNAB, COLUNAC,
           COLUNAD, COLUNAE, COLUNAF, COLUNAG, COLUNAH, COLUNAI, COLUNAJ
      from QUADRO4B1 where ID_OBRA = :IDOBRA;
  insert into RESUMOAREA (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, AREA_PRIVATIVA, AREA_COMUM,
                          AREA_TOTAL, FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO)
    select :ID_NOVO, ITEM, RESERVA, UNIDADE, QUANTIDADE, AREA_PRIVATIVA, AREA_COMUM,
           AREA_TOTAL, FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO
      from RESUMOAREA where ID_OBRA = :IDOBRA;
  -- a source unit without its rows (older data) still gets them in the copy
  N = (select count(*) from QUADRO2 where ID_OBRA = :ID_NOVO);
  if (N <> (select count(*) from QUADRO4A where ID_OBRA = :ID_NOVO)
      or N <> (select count(*) from QUADRO4B where ID_OBRA = :ID_NOVO)
      or N <> (select count(*) from QUADRO4B1 where ID_OBRA = :ID_NOVO)
      or N <> (select count(*) from RESUMOAREA where ID_OBRA = :ID_NOVO)) then
    for select ITEM, UNIDADE, QUANTIDADE from QUADRO2 where ID_OBRA = :ID_NOVO
        into :ITEM, :UNIDADE, :QUANTIDADE
    do
      execute procedure QDX_LINHAS_UNIDADE(:ID_NOVO, :ITEM, :UNIDADE, :QUANTIDADE);

  -- descriptive lists
  insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO, TIPO, ACABAMENTO, DETALHES)
    select :ID_NOVO, ITEM, EQUIPAMENTO, TIPO, ACABAMENTO, DETALHES
      from QUADRO6 where ID_OBRA = :IDOBRA;
  insert into QUADRO7 (ID_OBRA, ITEM, DEPENDENCIAS, PISOS, PAREDES, TETOS, OUTROS)
    select :ID_NOVO, ITEM, DEPENDENCIAS, PISOS, PAREDES, TETOS, OUTROS
      from QUADRO7 where ID_OBRA = :IDOBRA;
  insert into QUADRO8 (ID_OBRA, ITEM, DEPENDENCIAS, PISOS, PAREDES, TETOS, OUTROS)
    select :ID_NOVO, ITEM, DEPENDENCIAS, PISOS, PAREDES, TETOS, OUTROS
      from QUADRO8 where ID_OBRA = :IDOBRA;
  suspend;
end^

set term ; ^
