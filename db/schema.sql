-- The product database as the request client, the report manager and the
-- configuration utility use it. Text that the server compares without regard
-- to case is declared NOCASE; date-times are stored as
-- 'yyyy-MM-dd HH:mm:ss.zzz' text.

create table if not exists Defaults (
  RecordNumber integer primary key autoincrement,
  CompanyName varchar(50) collate nocase,
  Address varchar(50) collate nocase,
  City varchar(25) collate nocase,
  State varchar(25) collate nocase,
  Zip varchar(10) collate nocase,
  Phone varchar(20) collate nocase,
  Fax varchar(20) collate nocase,
  Country varchar(25) collate nocase,
  RequireSubRequester bit not null default 0,
  RequestNotes text,
  NotesSizeLimit int not null default 0,
  RequestsRequireUnit varchar(1) collate nocase default 'N',
  RequestsRequireService varchar(1) collate nocase default 'N',
  ReqIncludeInactive varchar(1) collate nocase default 'N',
  ReqAllowViewAll varchar(1) collate nocase default 'N',
  AllowThemes varchar(1) collate nocase default 'Y',
  MemoFontName varchar(50) collate nocase,
  MemoFontSize int default 9,
  MgmtOfChangeReq varchar(1) collate nocase default 'N',
  EditorDirection varchar(25) collate nocase,
  EmailServer varchar(100) collate nocase,
  EmailPort varchar(4) collate nocase,
  EmailLogin varchar(100) collate nocase,
  EmailLoginPassword varchar(2048),
  EmailFrom varchar(100) collate nocase,
  EmailFormat varchar(25) collate nocase,
  EmailPriority smallint not null default 3,
  EmailProtocol smallint not null default 0,
  EmailAuthType smallint not null default -1,
  EmailRequests varchar(25) collate nocase,
  EmailRequestsSubject varchar(100) collate nocase,
  EmailRequestsTo text,
  ExportsFolder varchar(255) collate nocase,
  QueryCursorLocation varchar(25) collate nocase,
  QueryCursorType varchar(25) collate nocase,
  QueryMaxSeconds int default 0,
  QueryMaxRecords int default 0,
  QueryRequestsDays int default 0
);

create table if not exists Requests (
  RecordNumber integer primary key autoincrement,
  Requester varchar(35) collate nocase,
  DateRequested datetime,
  UnitNumber numeric(18,0),
  UnitName varchar(80) collate nocase,
  Priority varchar(25) collate nocase,
  DateDesired datetime,
  Site varchar(25) collate nocase,
  Location varchar(25) collate nocase,
  Service varchar(50) collate nocase,
  ServiceNotes text,
  Status varchar(15) collate nocase,
  WorkOrder numeric(18,0),
  AssignedDate datetime,
  AssignedBy varchar(50) collate nocase,
  CompletedDate datetime,
  AssignTo varchar(35) collate nocase,
  SubStatus varchar(25) collate nocase,
  PickedUser varchar(25) collate nocase,
  RequesterRecord numeric(18,0),
  RequesterChanged int default 0,
  ReviewerChanged int default 0,
  CostCenter varchar(15) collate nocase,
  NotesText text,
  CreatedTime datetime,
  SubRequester varchar(35) collate nocase,
  WinLogin varchar(35) collate nocase,
  Reference varchar(50) collate nocase,
  Checked varchar(1) collate nocase default 'N',
  MgmtOfChange varchar(1) collate nocase default 'N',
  InsertUserID bigint not null default 0,
  UpdateUserID bigint not null default 0,
  InsertUTCTimeStamp datetime not null default (strftime('%Y-%m-%d %H:%M:%f', 'now')),
  UpdateUTCTimeStamp datetime not null default (strftime('%Y-%m-%d %H:%M:%f', 'now'))
);
create index if not exists RequestsByDate on Requests (DateRequested);
create index if not exists RequestsByRequester on Requests (Requester, Status);
create index if not exists RequestsByRequesterDate on Requests (Requester, DateRequested);

create table if not exists Units (
  RecordNumber integer primary key autoincrement,
  Name varchar(80) collate nocase,
  Type varchar(25) collate nocase,
  Unit varchar(25) collate nocase,
  Make varchar(25) collate nocase,
  Model varchar(25) collate nocase,
  SerialNumber varchar(25) collate nocase,
  CategoryID varchar(25) collate nocase,
  Site varchar(25) collate nocase,
  Location varchar(25) collate nocase,
  CostCenter varchar(15) collate nocase,
  Status varchar(1) collate nocase default 'A',
  RequestAvailable varchar(1) collate nocase default 'Y',
  EmailList text
);

create table if not exists Services (
  RecordNumber integer primary key autoincrement,
  Service varchar(50) collate nocase,
  Description varchar(100) collate nocase,
  CostCenter varchar(15) collate nocase,
  WorkGroup varchar(25) collate nocase,
  SiteLimitService varchar(500) collate nocase,
  RequestsAvailable varchar(1) collate nocase default 'Y'
);

create table if not exists CodeTypes (
  RecordNumber integer primary key autoincrement,
  CodeType varchar(50) collate nocase,
  Description varchar(100) collate nocase
);

create table if not exists Codes (
  RecordNumber integer primary key autoincrement,
  CodeType varchar(50) collate nocase,
  Code varchar(50) collate nocase,
  Description varchar(100) collate nocase,
  SiteLimitCodes varchar(500) collate nocase
);

create table if not exists CostCenters (
  RecordNumber integer primary key autoincrement,
  Code varchar(15) collate nocase,
  Description varchar(50) collate nocase,
  SiteLimitCostCenter varchar(500) collate nocase
);

create table if not exists Employees (
  RecordNumber integer primary key autoincrement,
  Login varchar(35) collate nocase,
  Password varchar(2048),
  FirstName varchar(35) collate nocase,
  LastName varchar(35) collate nocase,
  ShortName varchar(35) collate nocase,
  Requester varchar(1) collate nocase default 'N',
  RequesterName varchar(35) collate nocase,
  RequesterSite varchar(500) collate nocase,
  RequesterLocation varchar(25) collate nocase,
  RequesterStatus varchar(25) collate nocase,
  RequesterComputer varchar(50) collate nocase,
  SiteLimit varchar(500) collate nocase,
  SiteLimitParts varchar(500) collate nocase,
  UserGroup varchar(50) collate nocase,
  WorkGroup varchar(25) collate nocase,
  PasswordChanged datetime,
  NotificationServices varchar(1) collate nocase default 'N',
  NotificationRequests varchar(1) collate nocase default 'N',
  Email varchar(100) collate nocase,
  EmailPassword varchar(2048),
  FullAdministrator varchar(1) collate nocase default 'N'
);

create table if not exists EmployeeAuthorizations (
  RecordNumber integer primary key autoincrement,
  EmployeeRecord numeric(18,0),
  Category varchar(50) collate nocase,
  Item varchar(50) collate nocase,
  Setting varchar(1) collate nocase
);

create table if not exists RequiredFields (
  RecordNumber integer primary key autoincrement,
  TableName varchar(50) collate nocase,
  FieldName varchar(50) collate nocase,
  RequiredCode varchar(50) collate nocase,
  RequireType varchar(25) collate nocase,
  LockInsert varchar(1) collate nocase default 'N',
  LockEdit varchar(1) collate nocase default 'N'
);

create table if not exists EmployeeDefs (
  RecordNumber integer primary key autoincrement,
  Application varchar(50) collate nocase,
  Form varchar(100) collate nocase,
  Name varchar(100) collate nocase,
  EmployeeRecord numeric(18,0),
  Definition text
);
create index if not exists EmployeeDefsByEmployee on EmployeeDefs (EmployeeRecord, Form, Name);

create table if not exists ErrorLog (
  RecordNumber integer primary key autoincrement,
  Application varchar(50) collate nocase,
  ErrorTime datetime,
  ErrorUser varchar(50) collate nocase,
  ErrorText text
);

create table if not exists WoMaster (
  RecordNumber integer primary key autoincrement,
  Numbered numeric(18,0),
  UnitName varchar(80) collate nocase,
  Unit numeric(18,0),
  Site varchar(25) collate nocase,
  Location varchar(25) collate nocase,
  Company varchar(50) collate nocase,
  ScheduledDate datetime,
  CompletedDate datetime,
  StartedDate datetime,
  Reference varchar(50) collate nocase,
  HubReading float,
  Downtime float,
  DowntimeHours int,
  DownTimeMinutes int,
  DownTimeSeconds int,
  DownTimeString varchar(25) collate nocase,
  WOCategoryID varchar(25) collate nocase,
  WOClass varchar(25) collate nocase,
  Requester varchar(35) collate nocase,
  RequestNumber numeric(18,0),
  WOGroup varchar(25) collate nocase,
  WorkGroup varchar(25) collate nocase,
  Employee varchar(35) collate nocase,
  Priority varchar(25) collate nocase,
  Notes text,
  NotesText text,
  TechNotes text,
  MgmtOfChange varchar(1) collate nocase default 'N',
  LaborHours float,
  LaborRate float,
  LaborCost float,
  PartsCost float,
  OtherCost float,
  TaxCost float,
  WoTaxRate float,
  TotalCost float,
  LaborEstimateTotal float,
  DoTaxes varchar(1) collate nocase,
  Joining varchar(1) collate nocase,
  InvoiceNumber varchar(25) collate nocase,
  AutoCalc varchar(1) collate nocase,
  AutoAdd varchar(1) collate nocase,
  FlagToPrint varchar(1) collate nocase,
  WoSource varchar(25) collate nocase,
  CreatedTime datetime,
  CompletedTime datetime,
  CreatedUser varchar(35) collate nocase,
  CompletedUser varchar(35) collate nocase,
  ScheduledYear int,
  ScheduledMonth int,
  CompletedYear int,
  CompletedMonth int,
  Stamp_CreatedOn datetime,
  Stamp_Scheduled datetime,
  Stamp_Completed datetime,
  Stamp_CompletedOn datetime
);

create table if not exists WoDetail (
  RecordNumber integer primary key autoincrement,
  WorkOrder numeric(18,0),
  WorkOrderRecord numeric(18,0),
  RecordTypeNumber int,
  RecordTypeName varchar(25) collate nocase,
  ItemSeq int,
  ItemNumber varchar(50) collate nocase,
  Description varchar(100) collate nocase,
  Quantity float,
  UnitCost float,
  SubTotal float,
  Employee varchar(35) collate nocase,
  CostCenter varchar(15) collate nocase,
  Performed varchar(35) collate nocase,
  Completed varchar(1) collate nocase default 'N',
  CompletedDate datetime,
  LaborEstimate float,
  CostEstimate float,
  Taxable varchar(1) collate nocase,
  ServiceRef varchar(50) collate nocase,
  ServiceReference varchar(50) collate nocase,
  Canceled varchar(1) collate nocase default 'N',
  CanceledUser varchar(35) collate nocase,
  CanceledStamp datetime,
  AffectsCalibration varchar(1) collate nocase default 'N',
  Notes_General text,
  Notes_Safety text,
  Notes_UnitSpecific text,
  Notes_General_Text text,
  Notes_Safety_Text text,
  Notes_Unit_Text text,
  ImportUser varchar(35) collate nocase,
  ImportStamp datetime
);
create index if not exists WoDetailByWorkOrder on WoDetail (WorkOrder, RecordTypeNumber);

create table if not exists Reports (
  RecordNumber integer primary key autoincrement,
  ReportName varchar(50) collate nocase,
  ReportGroup varchar(50) collate nocase,
  fdDef text,
  NewDef text,
  HasEmails varchar(1) collate nocase default 'N',
  EmailList text,
  Converted varchar(1) collate nocase default 'Y'
);

create table if not exists ReportsFav (
  RecordNumber integer primary key autoincrement,
  Login varchar(35) collate nocase,
  ReportName varchar(50) collate nocase,
  ReportGroup varchar(50) collate nocase
);

create table if not exists ReportJoins (
  RecordNumber integer primary key autoincrement,
  TableName1 varchar(50) collate nocase,
  FieldNames1 varchar(50) collate nocase,
  TableName2 varchar(50) collate nocase,
  FieldNames2 varchar(50) collate nocase,
  JoinType varchar(50) collate nocase,
  Operators varchar(50) collate nocase
);

create table if not exists OM_Config (
  RecordNumber integer primary key autoincrement,
  SubSys varchar(25) collate nocase,
  KeyName varchar(100) collate nocase,
  KeyValue varchar(100) collate nocase,
  KeyValueLarge varchar(4000)
);

-- Catalogue views in the server's shape, for the report designer's data
-- dictionary and the connection-information window. Names compare and sort
-- without regard to case, as the server's do.
create view if not exists systypes (name, xtype, xusertype) as values
  ('image', 34, 34), ('text', 35, 35), ('uniqueidentifier', 36, 36), ('date', 40, 40), ('time', 41, 41),
  ('datetime2', 42, 42), ('datetimeoffset', 43, 43), ('tinyint', 48, 48), ('smallint', 52, 52), ('int', 56, 56),
  ('smalldatetime', 58, 58), ('real', 59, 59), ('money', 60, 60), ('datetime', 61, 61), ('float', 62, 62),
  ('sql_variant', 98, 98), ('ntext', 99, 99), ('bit', 104, 104), ('decimal', 106, 106), ('numeric', 108, 108),
  ('smallmoney', 122, 122), ('bigint', 127, 127), ('varbinary', 165, 165), ('varchar', 167, 167),
  ('binary', 173, 173), ('char', 175, 175), ('timestamp', 189, 80), ('nvarchar', 231, 231),
  ('sysname', 231, 256), ('nchar', 239, 239), ('xml', 241, 241);

create view if not exists sysobjects (id, name, xtype) as
  select rowid, name collate nocase, case type when 'table' then 'U' else 'V' end
  from sqlite_master
  where type in ('table', 'view') and name not like 'sqlite\_%' escape '\'
    and name not in ('sysobjects', 'syscolumns', 'systypes', 'sysfiles');

-- One row per column, typed as the server types it: an integer key is the
-- server's int, and a declared type the server does not have takes the
-- server type of its SQLite affinity. As on the server, several types share
-- an xtype (nvarchar and sysname): joins to systypes go through xusertype.
create view if not exists syscolumns (id, name, colid, xtype, xusertype, length) as
  with c (id, name, colid, declared, base) as (
    select o.id, p.name, p.cid + 1, p.type, lower(trim(substr(p.type, 1, instr(p.type || '(', '(') - 1)))
    from sysobjects o, pragma_table_info(o.name) p)
  select c.id, c.name collate nocase, c.colid, t.xtype, t.xusertype,
         case when instr(c.declared, '(') > 0 then cast(substr(c.declared, instr(c.declared, '(') + 1) as integer) else 0 end
  from c join systypes t on t.name =
    case
      when c.base = 'integer' then 'int'
      when exists (select 1 from systypes s where s.name = c.base) then c.base
      when c.base like '%int%' then 'int'
      when c.base like '%char%' or c.base like '%clob%' or c.base like '%text%' then 'varchar'
      when c.base = '' or c.base like '%blob%' then 'varbinary'
      when c.base like '%real%' or c.base like '%floa%' or c.base like '%doub%' then 'float'
      else 'numeric'
    end;

create view if not exists sysfiles (groupid, size, name, filename) as
  select 1, c.page_count * s.page_size / 8192, f.name, f.file
  from pragma_database_list f, pragma_page_count c, pragma_page_size s
  where f.name = 'main';
