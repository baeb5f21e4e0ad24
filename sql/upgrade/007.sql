/*
 * Version 6 -> 7: the seals of the calculations (SELOS_CALCULO), which let the
 * check before filing skip a calculation whose inputs and results have not
 * changed since it was known to change nothing.  A cache: the table starts
 * empty, and a missing seal only makes the check run the calculation.
 */

set term ^ ;

-- only where it is missing, as in qdx.sql
execute block as
begin
  if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'SELOS_CALCULO')) then
    execute statement 'create table SELOS_CALCULO (
  ID_OBRA integer not null,
  CALCULO varchar(200) not null,
  SELO    char(64) not null,
  constraint PK_SELOS_CALCULO primary key (ID_OBRA, CALCULO),
  constraint FK_SELOS_CALCULO_OBRAS foreign key (ID_OBRA) references OBRAS (ID) on delete cascade
)';
end^

set term ; ^
