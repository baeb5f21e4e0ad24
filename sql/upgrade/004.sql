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
 *   - The rounding finds the leading run of a sheet of one unit per row by a
 *     plain sort (QDX_DISTRIBUI).
 *   - QUADRO4_CALC checks column 51 in the pass that adds up the totals,
 *     and in mode "2" adds them up from the scratch copy its rounding uses.
 * Every stored value stays as it is.
 */

set term ^ ;

-- each column only where it is missing
execute block as
begin
  if (not exists(select 1 from RDB$RELATION_FIELDS
                  where RDB$RELATION_NAME = 'QUADRO2' and RDB$FIELD_NAME = 'RESERVA')) then
    execute statement 'alter table QUADRO2 add RESERVA varchar(48) character set octets default x''010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102''';
  if (not exists(select 1 from RDB$RELATION_FIELDS
                  where RDB$RELATION_NAME = 'QUADRO4A' and RDB$FIELD_NAME = 'RESERVA')) then
    execute statement 'alter table QUADRO4A add RESERVA varchar(72) character set octets default x''010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102''';
  if (not exists(select 1 from RDB$RELATION_FIELDS
                  where RDB$RELATION_NAME = 'QUADRO4B' and RDB$FIELD_NAME = 'RESERVA')) then
    execute statement 'alter table QUADRO4B add RESERVA varchar(40) character set octets default x''01020102010201020102010201020102010201020102010201020102010201020102010201020102''';
  if (not exists(select 1 from RDB$RELATION_FIELDS
                  where RDB$RELATION_NAME = 'QUADRO4B1' and RDB$FIELD_NAME = 'RESERVA')) then
    execute statement 'alter table QUADRO4B1 add RESERVA varchar(48) character set octets default x''010201020102010201020102010201020102010201020102010201020102010201020102010201020102010201020102''';
  if (not exists(select 1 from RDB$RELATION_FIELDS
                  where RDB$RELATION_NAME = 'RESUMOAREA' and RDB$FIELD_NAME = 'RESERVA')) then
    execute statement 'alter table RESUMOAREA add RESERVA varchar(44) character set octets default x''0102010201020102010201020102010201020102010201020102010201020102010201020102010201020102''';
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

create or alter procedure QDX_DISTRIBUI
returns (SOBRA bigint)
as
declare variable R bigint;
declare variable ANTES bigint;
declare variable PESO numeric(18,4);
declare variable ITEM integer;
declare variable FRACIONARIO integer;
declare variable RB double precision;
declare variable IB integer;
declare variable CUM numeric(18,4);
declare variable PESO_MAXIMO numeric(18,4);
begin
  select round(sum(VALOR * PESO) * max(ESCALA), 0) - sum(BASE * PESO),
         max(iif(PESO <> trunc(PESO), 1, 0)), max(PESO)
    from QDX_RATEIO into :R, :FRACIONARIO, :PESO_MAXIMO;
  if (FRACIONARIO = 1) then
  begin
    update QDX_RATEIO set EXTRA = iif(RESTO >= 0.5, 1, 0);
    SOBRA = 0;
    exit;
  end
  R = coalesce(R, 0);
  if (R <= 0) then
  begin
    SOBRA = 0;
    exit;
  end
  -- 1st pass, the leading run of rows that all fit: found by its last row
  -- (remainder RB, ITEM IB), then marked by one statement
  if (PESO_MAXIMO <= 1) then
  begin
    -- the R-th row of the order; with fewer rows, the loops below give
    -- each its unit in the same order
    CUM = R;
    select RESTO, ITEM from QDX_RATEIO
     where RESTO > 0 and PESO > 0
     order by RESTO desc, ITEM
      rows :R to :R
      into :RB, :IB;
  end
  else
    select first 1 RESTO, ITEM, CUM from (
        select RESTO, ITEM, sum(PESO) over (order by RESTO desc, ITEM) as CUM
          from QDX_RATEIO where RESTO > 0 and PESO > 0)
     where CUM <= :R
     order by CUM desc
      into :RB, :IB, :CUM;
  if (row_count > 0) then
  begin
    update QDX_RATEIO set EXTRA = 1
     where RESTO > 0 and PESO > 0 and (RESTO > :RB or (RESTO = :RB and ITEM <= :IB));
    R = R - CUM;
  end
  -- 1st pass, the rest: rows after the run that did not fit
  if (R > 0) then
    for select ITEM, PESO from QDX_RATEIO
         where RESTO > 0 and PESO > 0 and EXTRA = 0
         order by RESTO desc, ITEM
        into :ITEM, :PESO
    do
    begin
      if (R <= 0) then
        leave;
      if (PESO <= R) then
      begin
        update QDX_RATEIO set EXTRA = 1 where ITEM = :ITEM;
        R = R - PESO;
      end
    end
  -- further passes
  ANTES = -1;
  while (R > 0 and R <> ANTES) do
  begin
    ANTES = R;
    for select ITEM, PESO from QDX_RATEIO
         where PESO > 0
         order by RESTO desc, ITEM
        into :ITEM, :PESO
    do
    begin
      if (R <= 0) then
        leave;
      if (PESO <= R) then
      begin
        update QDX_RATEIO set EXTRA = EXTRA + 1 where ITEM = :ITEM;
        R = R - PESO;
      end
    end
  end
  SOBRA = R;
end^

create or alter procedure QDX_QUADRO2_CALCULA (IDOBRA integer, MODO varchar(1))
as
declare variable T30 double precision;
declare variable T12 double precision;
declare variable T13 double precision;
declare variable T14 double precision;
declare variable N integer;
declare variable SOBRA bigint;
begin
  select T30, T12, T13, T14, UNIDADES from QDX_QUADRO2_TOTAIS(:IDOBRA)
    into :T30, :T12, :T13, :T14, :N;
  if (N = 0) then
    exit;
  delete from QDX_RATEIO;
  if (MODO = '2') then
  begin
    -- each step keeps the rounded result of the previous one and sets the
    -- next exact value
    insert into QDX_RATEIO (ITEM, PESO, VALOR, ESCALA, EXTRA)
      select ITEM, QUANTIDADE, COLUNA30 / :T30, 1000000, 0 from QUADRO2 where ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set C31 = (BASE + EXTRA) / 1000000e0, VALOR = (BASE + EXTRA) / 1000000e0 * :T12,
                          ESCALA = 100, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A32 = (BASE + EXTRA) * 0.01, VALOR = C31 * :T13, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A33 = (BASE + EXTRA) * 0.01, VALOR = C31 * :T14, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A34 = (BASE + EXTRA) * 0.01;
  end

  -- modes "6" and "N" straight from Quadro II, mode "2" from QDX_RATEIO
  merge into QUADRO2 t
  using (select ITEM, C31, QDX_VALOR(C31 * :T12) as A32,
                QDX_VALOR(C31 * :T13) as A33, QDX_VALOR(C31 * :T14) as A34
           from (select ITEM, iif(:MODO = 'N', round(COLUNA30 / :T30, 6), COLUNA30 / :T30) as C31
                   from QUADRO2 where ID_OBRA = :IDOBRA and :MODO <> '2')
         union all
         select ITEM, C31, A32, A33, A34 from QDX_RATEIO) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNA31 is distinct from s.C31 or t.COLUNA32 is distinct from s.A32
                    or t.COLUNA33 is distinct from s.A33 or t.COLUNA34 is distinct from s.A34
                    or t.COLUNA35 is distinct from s.A32 + s.A33
                    or t.COLUNA36 is distinct from s.A32 + s.A34
                    or t.COLUNA37 is distinct from t.COLUNA23 + t.COLUNA28 + s.A32 + s.A33
                    or t.COLUNA38 is distinct from t.COLUNA30 + s.A32 + s.A34) then
    update set RESERVA = null, COLUNA31 = s.C31, COLUNA32 = s.A32, COLUNA33 = s.A33, COLUNA34 = s.A34,
               COLUNA35 = s.A32 + s.A33, COLUNA36 = s.A32 + s.A34,
               COLUNA37 = t.COLUNA23 + t.COLUNA28 + s.A32 + s.A33,
               COLUNA38 = t.COLUNA30 + s.A32 + s.A34;
  delete from QDX_RATEIO;
end^

create or alter procedure QUADRO4_CALC (IDOBRA integer)
as
declare variable TOTALQ3 numeric(18,4);
declare variable TIPO varchar(1);
declare variable T40 double precision;
declare variable T43 double precision;
declare variable T48 double precision;
declare variable N integer;
declare variable UNIDADE varchar(40);
declare variable SOBRA bigint;
declare variable EXCEDE integer;
begin
  TOTALQ3 = coalesce((select TOTALQ3 from QUADRO3 where ID_OBRA = :IDOBRA), 0);
  TIPO = (select TIPO_CALCULO from OBRAS where ID = :IDOBRA);

  -- the totals and the check of column 51 in one pass over the rows (in mode
  -- "2", over the scratch copy that its rounding needs anyway); the
  -- offending unit is looked up only when there is one
  delete from QDX_RATEIO;
  if (TIPO = '2') then
  begin
    insert into QDX_RATEIO (ITEM, Q, S51, C31, A37, A38, PESO, VALOR, ESCALA, EXTRA)
      select a.ITEM, q.QUANTIDADE, coalesce(a.COLUNA51, 0), q.COLUNA31, q.COLUNA37, q.COLUNA38,
             q.QUANTIDADE, q.COLUNA31 * :TOTALQ3, 100, 0
        from QUADRO4A a
        join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
       where a.ID_OBRA = :IDOBRA;
    select count(*), sum(A38 * Q), sum(C31 * (Q - S51)), sum(A37 * S51),
           max(iif(S51 > Q or S51 < 0, 1, 0))
      from QDX_RATEIO
      into :N, :T40, :T43, :T48, :EXCEDE;
  end
  else
    select count(*), sum(q.COLUNA38 * q.QUANTIDADE),
           sum(q.COLUNA31 * (q.QUANTIDADE - coalesce(a.COLUNA51, 0))),
           sum(q.COLUNA37 * coalesce(a.COLUNA51, 0)),
           max(iif(coalesce(a.COLUNA51, 0) > q.QUANTIDADE or coalesce(a.COLUNA51, 0) < 0, 1, 0))
      from QUADRO4A a
      join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
     where a.ID_OBRA = :IDOBRA
      into :N, :T40, :T43, :T48, :EXCEDE;
  if (EXCEDE = 1) then
  begin
    select first 1 q.UNIDADE from QUADRO4A a
      join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
     where a.ID_OBRA = :IDOBRA
       and (coalesce(a.COLUNA51, 0) > q.QUANTIDADE or coalesce(a.COLUNA51, 0) < 0)
     order by a.ITEM
      into :UNIDADE;
    exception QDX_SUBROGADAS_EXCEDEM
      'Unidades subrogadas (coluna 51) maiores que o número de unidades da linha (coluna 50): ' ||
      coalesce(UNIDADE, '') || '.';
  end
  if (N = 0) then
    exit;
  if (coalesce(T43, 0) = 0) then
    exception QDX_COLUNA43_ZERO;

  if (TIPO = '2') then
  begin
    -- mode "2": rounded sheet; 41 first, weighted by the units of the row
    -- (50), then 44, 45, 46 and 49 weighted by the units that bear the cost
    -- (52); each step keeps the rounded result of the previous one and sets
    -- the next exact value
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A41 = (BASE + EXTRA) * 0.01, PESO = Q - S51, VALOR = C31 / :T43,
                          ESCALA = 1000000, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set C44 = (BASE + EXTRA) / 1000000e0, VALOR = (BASE + EXTRA) / 1000000e0 * :T40,
                          ESCALA = 100, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A45 = (BASE + EXTRA) * 0.01, VALOR = C44 * :TOTALQ3, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A46 = (BASE + EXTRA) * 0.01, VALOR = C44 * :T48, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A49 = (BASE + EXTRA) * 0.01;
  end

  -- other modes straight from Quadro II, mode "2" from QDX_RATEIO
  merge into QUADRO4A t
  using (select ITEM, Q, S51, C31, A37, A38, C31 / :T43 as C44,
                QDX_VALOR(C31 * :TOTALQ3) as A41,
                QDX_VALOR(C31 / :T43 * :T40) as A45,
                QDX_VALOR(C31 / :T43 * :TOTALQ3) as A46,
                QDX_VALOR(C31 / :T43 * :T48) as A49
           from (select a.ITEM, q.QUANTIDADE as Q, coalesce(a.COLUNA51, 0) as S51, q.COLUNA31 as C31,
                        q.COLUNA37 as A37, q.COLUNA38 as A38
                   from QUADRO4A a
                   join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
                  where a.ID_OBRA = :IDOBRA and :TIPO is distinct from '2')
         union all
         select ITEM, Q, S51, C31, A37, A38, C44, A41, A45, A46, A49 from QDX_RATEIO) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNA40 is distinct from s.A38 or t.COLUNA41 is distinct from s.A41
                    or t.COLUNA42 is distinct from s.C31 or t.COLUNA43 is distinct from s.C31
                    or t.COLUNA44 is distinct from s.C44 or t.COLUNA45 is distinct from s.A45
                    or t.COLUNA46 is distinct from s.A46 or t.COLUNA47 is distinct from s.A46 - s.A41
                    or t.COLUNA48 is distinct from s.A37 or t.COLUNA49 is distinct from s.A49
                    or t.COLUNA50 is distinct from s.Q or t.COLUNA51 is distinct from s.S51
                    or t.COLUNA52 is distinct from s.Q - s.S51) then
    update set RESERVA = null, COLUNA40 = s.A38, COLUNA41 = s.A41, COLUNA42 = s.C31, COLUNA43 = s.C31,
               COLUNA44 = s.C44, COLUNA45 = s.A45, COLUNA46 = s.A46, COLUNA47 = s.A46 - s.A41,
               COLUNA48 = s.A37, COLUNA49 = s.A49,
               COLUNA50 = s.Q, COLUNA51 = s.S51, COLUNA52 = s.Q - s.S51;
  delete from QDX_RATEIO;
end^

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
