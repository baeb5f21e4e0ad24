/*
 * Version 4 -> 5: the rounding of mode "2" makes fewer passes over its
 * scratch table for the same results.  Made again here: QDX_RATEIO,
 * QDX_DISTRIBUI, QDX_QUADRO2_CALCULA and QUADRO4_CALC (a database of version
 * 3 gets them from this script, after 004.sql).
 *   - QDX_RATEIO holds up to three values of each row, rounded side by side
 *     by QDX_DISTRIBUI(K): 32, 33 and 34 of Quadro II after 31; 41 and 44 of
 *     Quadro IV-A, then 45, 46 and 49.  It has no key: the passes that go
 *     row by row reach the rows by RDB$DB_KEY.
 *   - QDX_DISTRIBUI no longer writes the leading run of the largest
 *     remainders (about half the rows): it returns where the run ends and
 *     the statement that reads the result adds its unit.  For a sheet of
 *     one unit per row the run is found by a plain sort.
 *   - QUADRO4_CALC checks column 51 in the pass that adds up the totals, the
 *     same pass in every mode.
 *   - Both calculations empty RESERVA of the rows they write (see 004.sql).
 * Every stored value stays as it is.
 */

set term ^ ;

-- the two callers let go of the scratch table and its procedure while
-- they are made again (the program does not run on a database that is
-- not upgraded to the end, so nothing calls them meanwhile)
create or alter procedure QDX_QUADRO2_CALCULA (IDOBRA integer, MODO varchar(1))
as
begin
end^

create or alter procedure QUADRO4_CALC (IDOBRA integer)
as
begin
end^

drop procedure QDX_DISTRIBUI^

drop table QDX_RATEIO^

commit^

-- (no key: ITEM comes from a primary key, and the row-by-row passes of
-- QDX_DISTRIBUI reach their rows by RDB$DB_KEY; an index here only slowed the
-- insert that fills the table at every calculation)
create global temporary table QDX_RATEIO (
  ITEM    integer not null,
  -- up to three values of each row rounded side by side (QDX_DISTRIBUI(K)
  -- works on value K): the caller sets VALORk, ESCALAk and PESOk, and
  -- EXTRAk = 0
  VALOR1  double precision,   -- exact value
  ESCALA1 double precision,   -- 100 (two places) or 1000000 (six places)
  PESO1   numeric(18,4),      -- weight of the row in the total
  EXTRA1  integer,            -- units given to the row beyond the run (see QDX_DISTRIBUI)
  VALOR2  double precision,
  ESCALA2 double precision,
  PESO2   numeric(18,4),
  EXTRA2  integer,
  VALOR3  double precision,
  ESCALA3 double precision,
  PESO3   numeric(18,4),
  EXTRA3  integer,
  BASE1   computed by (cast(floor(round(VALOR1 * ESCALA1, 6)) as bigint)),
  RESTO1  computed by (round(VALOR1 * ESCALA1, 6) - floor(round(VALOR1 * ESCALA1, 6))),
  BASE2   computed by (cast(floor(round(VALOR2 * ESCALA2, 6)) as bigint)),
  RESTO2  computed by (round(VALOR2 * ESCALA2, 6) - floor(round(VALOR2 * ESCALA2, 6))),
  BASE3   computed by (cast(floor(round(VALOR3 * ESCALA3, 6)) as bigint)),
  RESTO3  computed by (round(VALOR3 * ESCALA3, 6) - floor(round(VALOR3 * ESCALA3, 6))),
  -- rounded results kept for the next values, and what Quadro IV-A takes
  -- from Quadro II
  C31     double precision,
  Q       numeric(18,4),      -- QUANTIDADE of the unit (Quadro IV-A column 50)
  S51     numeric(18,4),      -- sub-rogated units (column 51)
  A37     numeric(18,4),      -- Quadro II columns 37 and 38
  A38     numeric(18,4),
  C44     double precision,
  A41     numeric(18,4)
) on commit delete rows^

commit^

create procedure QDX_DISTRIBUI (K integer)
returns (SOBRA bigint, RB double precision, IB integer)
as
declare variable R bigint;
declare variable ANTES bigint;
declare variable PESO numeric(18,4);
declare variable CHAVE char(8) character set octets;
declare variable FRACIONARIO integer;
declare variable CUM numeric(18,4);
declare variable PESO_MAXIMO numeric(18,4);
begin
  SOBRA = 0;
  RB = 1;
  IB = 0;
  select round(sum(VALOR * PESO) * max(ESCALA), 0) - sum(BASE * PESO),
         max(iif(PESO <> trunc(PESO), 1, 0)), max(PESO)
    from (select decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                 decode(:K, 1, ESCALA1, 2, ESCALA2, ESCALA3) as ESCALA,
                 decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO,
                 decode(:K, 1, BASE1, 2, BASE2, BASE3) as BASE
            from QDX_RATEIO)
    into :R, :FRACIONARIO, :PESO_MAXIMO;
  if (FRACIONARIO = 1) then
  begin
    update QDX_RATEIO set EXTRA1 = iif(:K = 1, iif(RESTO1 >= 0.5, 1, 0), EXTRA1),
                          EXTRA2 = iif(:K = 2, iif(RESTO2 >= 0.5, 1, 0), EXTRA2),
                          EXTRA3 = iif(:K = 3, iif(RESTO3 >= 0.5, 1, 0), EXTRA3);
    exit;
  end
  R = coalesce(R, 0);
  if (R <= 0) then
    exit;
  -- 1st pass, the leading run of rows that all fit
  if (PESO_MAXIMO <= 1) then
  begin
    -- the R-th row of the order; with fewer rows, the loops below give
    -- each its unit in the same order
    CUM = R;
    select RESTO, ITEM
      from (select ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                   decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
              from QDX_RATEIO)
     where RESTO > 0 and PESO > 0
     order by RESTO desc, ITEM
      rows :R to :R
      into :RB, :IB;
  end
  else
    select first 1 RESTO, ITEM, CUM from (
        select RESTO, ITEM, sum(PESO) over (order by RESTO desc, ITEM) as CUM
          from (select ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                       decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                  from QDX_RATEIO)
         where RESTO > 0 and PESO > 0)
     where CUM <= :R
     order by CUM desc
      into :RB, :IB, :CUM;
  if (row_count > 0) then
    R = R - CUM;
  -- 1st pass, the rest: rows after the run that did not fit
  if (R > 0) then
    for select CHAVE, PESO
          from (select RDB$DB_KEY as CHAVE, ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                       decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                  from QDX_RATEIO)
         where RESTO > 0 and PESO > 0 and not (RESTO > :RB or (RESTO = :RB and ITEM <= :IB))
         order by RESTO desc, ITEM
        into :CHAVE, :PESO
    do
    begin
      if (R <= 0) then
        leave;
      if (PESO <= R) then
      begin
        update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                              EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
         where RDB$DB_KEY = :CHAVE;
        R = R - PESO;
      end
    end
  -- further passes
  ANTES = -1;
  while (R > 0 and R <> ANTES) do
  begin
    ANTES = R;
    for select CHAVE, PESO
          from (select RDB$DB_KEY as CHAVE, ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                       decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                  from QDX_RATEIO)
         where PESO > 0
         order by RESTO desc, ITEM
        into :CHAVE, :PESO
    do
    begin
      if (R <= 0) then
        leave;
      if (PESO <= R) then
      begin
        update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                              EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
         where RDB$DB_KEY = :CHAVE;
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
declare variable RB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable IB3 integer;
begin
  select T30, T12, T13, T14, UNIDADES from QDX_QUADRO2_TOTAIS(:IDOBRA)
    into :T30, :T12, :T13, :T14, :N;
  if (N = 0) then
    exit;
  -- the scratch rows of an earlier calculation in this transaction (the
  -- table empties itself at commit)
  delete from QDX_RATEIO;
  if (MODO = '2') then
  begin
    insert into QDX_RATEIO (ITEM, VALOR1, ESCALA1, PESO1, EXTRA1)
      select ITEM, COLUNA30 / :T30, 1000000, QUANTIDADE, 0 from QUADRO2 where ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :IB1;
    -- the rounded 31 (with the unit of the run, see QDX_DISTRIBUI) and the
    -- exact 32, 33 and 34 from it; each row is its own source, reached by
    -- RDB$DB_KEY, so that the rounded value is worked out once
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and ITEM <= :IB1)), 1, 0))
                  / 1000000e0 as C31
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set C31 = s.C31, VALOR1 = s.C31 * :T12, VALOR2 = s.C31 * :T13, VALOR3 = s.C31 * :T14,
                  ESCALA1 = 100, ESCALA2 = 100, ESCALA3 = 100,
                  PESO2 = t.PESO1, PESO3 = t.PESO1,
                  EXTRA1 = 0, EXTRA2 = 0, EXTRA3 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :IB1;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :IB2;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :IB3;
  end

  -- modes "6" and "N" straight from Quadro II (no row in mode "2": the
  -- null key finds none), mode "2" from QDX_RATEIO
  merge into QUADRO2 t
  using (select ITEM, C31, QDX_VALOR(C31 * :T12) as A32,
                QDX_VALOR(C31 * :T13) as A33, QDX_VALOR(C31 * :T14) as A34
           from (select ITEM, iif(:MODO = 'N', round(COLUNA30 / :T30, 6), COLUNA30 / :T30) as C31
                   from QUADRO2 where ID_OBRA = iif(:MODO = '2', null, :IDOBRA))
         union all
         select ITEM, C31,
                (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and ITEM <= :IB1)), 1, 0))
                * 0.01 as A32,
                (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and ITEM <= :IB2)), 1, 0))
                * 0.01 as A33,
                (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and ITEM <= :IB3)), 1, 0))
                * 0.01 as A34
           from QDX_RATEIO) s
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
declare variable RB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable IB3 integer;
begin
  TOTALQ3 = coalesce((select TOTALQ3 from QUADRO3 where ID_OBRA = :IDOBRA), 0);
  TIPO = (select TIPO_CALCULO from OBRAS where ID = :IDOBRA);

  -- the totals and the check of column 51 in one pass over the rows; the
  -- offending unit is looked up only when there is one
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

  -- the scratch rows of an earlier calculation in this transaction (the
  -- table empties itself at commit)
  delete from QDX_RATEIO;
  if (TIPO = '2') then
  begin
    -- mode "2": rounded sheet; 41, weighted by the units of the row (50),
    -- and 44, weighted by the units that bear the cost (52), side by side;
    -- then 45, 46 and 49 from the rounded 44, also weighted by 52
    insert into QDX_RATEIO (ITEM, Q, S51, C31, A37, A38, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2)
      select a.ITEM, q.QUANTIDADE, coalesce(a.COLUNA51, 0), q.COLUNA31, q.COLUNA37, q.COLUNA38,
             q.COLUNA31 * :TOTALQ3, 100, q.QUANTIDADE, 0,
             q.COLUNA31 / :T43, 1000000, q.QUANTIDADE - coalesce(a.COLUNA51, 0), 0
        from QUADRO4A a
        join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
       where a.ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :IB1;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :IB2;
    -- the rounded 41 and 44 (with the unit of the run, see QDX_DISTRIBUI)
    -- and the exact 45, 46 and 49 from 44 (each row its own source, as in
    -- QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and ITEM <= :IB1)), 1, 0))
                  * 0.01 as A41,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and ITEM <= :IB2)), 1, 0))
                  / 1000000e0 as C44
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set A41 = s.A41, C44 = s.C44,
                  VALOR1 = s.C44 * :T40, VALOR2 = s.C44 * :TOTALQ3, VALOR3 = s.C44 * :T48,
                  ESCALA1 = 100, ESCALA2 = 100, ESCALA3 = 100,
                  PESO1 = t.PESO2, PESO3 = t.PESO2,
                  EXTRA1 = 0, EXTRA2 = 0, EXTRA3 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :IB1;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :IB2;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :IB3;
  end

  -- other modes straight from Quadro II (no row in mode "2": the null key
  -- finds none), mode "2" from QDX_RATEIO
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
                  where a.ID_OBRA = iif(:TIPO = '2', null, :IDOBRA))
         union all
         select ITEM, Q, S51, C31, A37, A38, C44, A41,
                (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and ITEM <= :IB1)), 1, 0))
                * 0.01 as A45,
                (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and ITEM <= :IB2)), 1, 0))
                * 0.01 as A46,
                (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and ITEM <= :IB3)), 1, 0))
                * 0.01 as A49
           from QDX_RATEIO) s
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
end^

set term ; ^
