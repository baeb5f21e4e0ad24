/*
 * Version 1 -> 2: the database carries its schema version.
 *
 * The program runs each upgrade script statement by statement on one transaction and,
 * in that same transaction, writes the version the script reaches into QDX_VERSAO,
 * then commits. Firebird applies a DDL statement only when its transaction commits
 * (a table created in a transaction cannot be filled in it), so the runner commits
 * each DDL statement at once unless the script says SET AUTODDL OFF: a script of data
 * changes, or of DDL under SET AUTODDL OFF, is atomic with its version; for the rest
 * the backup taken before the upgrade is the safety net, restored on any error.
 */

create table QDX_VERSAO (
  VERSAO integer not null
);
