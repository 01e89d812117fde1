-- Demo rows: a company with three sites, its units, services, codes and cost
-- centers, two requesters (one allowed on every computer) and requests in
-- every status, some with staff replies and work orders. Dates are relative
-- to the moment the database is created.

insert into Defaults (CompanyName, Address, City, State, Zip, Phone, Fax, Country,
  RequireSubRequester, RequestNotes, NotesSizeLimit, RequestsRequireUnit, RequestsRequireService,
  ReqIncludeInactive, ReqAllowViewAll, AllowThemes, MemoFontName, MemoFontSize, MgmtOfChangeReq,
  EditorDirection, EmailServer, EmailPort, EmailFrom, EmailFormat, EmailPriority, EmailProtocol, EmailAuthType,
  EmailRequests, EmailRequestsSubject, EmailRequestsTo, ExportsFolder, QueryCursorLocation, QueryCursorType,
  QueryMaxSeconds, QueryMaxRecords, QueryRequestsDays)
values ('Orvane Demo Manufacturing', '100 Harbor Road', 'Springfield', 'IL', '62701', '217-555-0100', '217-555-0101', 'USA',
  0, '<p><b>Problem:</b>&nbsp;</p><p><b>Where:</b>&nbsp;</p>', 0, 'Y', 'N',
  'N', 'Y', 'Y', 'Tahoma', 9, 'Y',
  'Left to Right', '127.0.0.1', '25', 'maintenance@demo.example', 'HTML', 3, 0, -1,
  '', 'New maintenance request', 'planner@demo.example', '', 'Client', 'Static',
  0, 0, 0);

insert into CodeTypes (CodeType, Description) values
  ('Priority - Requests', 'Priorities a requester can choose'),
  ('Reference - Work Orders', 'References of requests and work orders'),
  ('ZSystem', 'Code management');

insert into Codes (CodeType, Code, Description, SiteLimitCodes) values
  ('Priority - Requests', 'Emergency', 'Safety or production stop', '<All>'),
  ('Priority - Requests', 'High', 'Within one day', '<All>'),
  ('Priority - Requests', 'Normal', 'Within one week', '<All>'),
  ('Priority - Requests', 'Low', 'When convenient', '<All>'),
  ('Reference - Work Orders', 'Normal', 'Routine work', '<All>'),
  ('Reference - Work Orders', 'Safety', 'Safety finding', '<All>'),
  ('Reference - Work Orders', 'Quality', 'Quality finding', 'North Plant~South Plant~'),
  ('Reference - Work Orders', 'Capital Project', 'Project work', 'North Plant~'),
  ('ZSystem', '<Manage Codes>', 'Manage the code lists', '<All>');

insert into CostCenters (Code, Description, SiteLimitCostCenter) values
  ('100-MNT', 'Maintenance', '<All>'),
  ('200-PRD', 'Production', 'North Plant~South Plant~'),
  ('300-FAC', 'Facilities', '<All>'),
  ('400-WHS', 'Warehouse operations', 'Warehouse~');

insert into Services (Service, Description, CostCenter, WorkGroup, SiteLimitService, RequestsAvailable) values
  ('Electrical Repair', 'Electrical faults and wiring', '100-MNT', 'Electrical', '<All>', 'Y'),
  ('HVAC Service', 'Heating, ventilation and cooling', '300-FAC', 'HVAC', '<All>', 'Y'),
  ('Mechanical Repair', 'Pumps, drives, conveyors', '100-MNT', 'Mechanical', 'North Plant~South Plant~', 'Y'),
  ('Plumbing', 'Water, drains and fixtures', '300-FAC', 'Facilities', '<All>', 'Y'),
  ('Forklift Service', 'Lift trucks and chargers', '400-WHS', 'Fleet', 'Warehouse~', 'Y'),
  ('Calibration', 'Instrument calibration', '200-PRD', 'Instruments', 'North Plant~', 'Y'),
  ('Painting', 'Staff only', '300-FAC', 'Facilities', '<All>', 'N'),
  ('<Manage Codes>', 'Code management', '', '', '<All>', 'Y');

insert into Units (Name, Type, Unit, Make, Model, SerialNumber, CategoryID, Site, Location, CostCenter, Status, RequestAvailable, EmailList) values
  ('Boiler 1', 'Boiler', 'B-001', 'Cleaver', 'CB-200', 'CB200-7781', 'Utilities', 'North Plant', 'Boiler House', '300-FAC', 'A', 'Y', 'boiler.team@demo.example'),
  ('Air Compressor 2', 'Compressor', 'AC-002', 'Atlas', 'GA-37', 'GA37-1120', 'Utilities', 'North Plant', 'Utility Room', '100-MNT', 'A', 'Y', ''),
  ('Conveyor Line A', 'Conveyor', 'CV-00A', 'Hytrol', 'E24', 'E24-5561', 'Production', 'North Plant', 'Building A', '200-PRD', 'A', 'Y', ''),
  ('Packaging Robot', 'Robot', 'RB-010', 'Fanuc', 'M-20', 'M20-4410', 'Production', 'North Plant', 'Building A', '200-PRD', 'A', 'Y', ''),
  ('Rooftop Unit 3', 'HVAC', 'RTU-03', 'Carrier', '48TC', '48TC-9931', 'Facilities', 'South Plant', 'Roof', '300-FAC', 'A', 'Y', 'hvac@demo.example'),
  ('Cooling Tower', 'Cooling', 'CT-001', 'Marley', 'NC8400', 'NC84-2231', 'Utilities', 'South Plant', 'Yard', '300-FAC', 'A', 'Y', ''),
  ('Injection Press 4', 'Press', 'IP-004', 'Engel', 'Victory 200', 'V200-0042', 'Production', 'South Plant', 'Building C', '200-PRD', 'A', 'Y', ''),
  ('Old Lathe', 'Lathe', 'LT-001', 'Monarch', '10EE', '10EE-1961', 'Production', 'South Plant', 'Tool Room', '200-PRD', 'I', 'Y', ''),
  ('Forklift 7', 'Forklift', 'FL-007', 'Toyota', '8FGCU25', '8FG-77120', 'Fleet', 'Warehouse', 'Dock', '400-WHS', 'A', 'Y', ''),
  ('Dock Door 3', 'Door', 'DD-003', 'Rytec', 'Spiral', 'SP-3303', 'Facilities', 'Warehouse', 'Dock', '400-WHS', 'A', 'Y', ''),
  ('Office Restrooms', 'Building', 'BLD-RR', '', '', '', 'Facilities', '<All>', 'Office', '300-FAC', 'A', 'Y', '');

-- The first requester is allowed on every computer, so the demo identifies
-- him anywhere; the second only on one named computer.
insert into Employees (Login, Password, FirstName, LastName, ShortName, Requester, RequesterName, RequesterSite,
  RequesterLocation, RequesterStatus, RequesterComputer, SiteLimit, SiteLimitParts, UserGroup, WorkGroup,
  NotificationServices, NotificationRequests, Email, FullAdministrator) values
  ('admin', null, 'System', 'Administrator', 'Admin', 'N', null, '<All>', '', '', '', '<All>', '<All>', 'Administrators', '', 'N', 'N', '', 'Y'),
  ('jdoe', null, 'Jordan', 'Doe', 'Jordan', 'Y', 'Jordan Doe', 'North Plant~South Plant~', 'Building A', 'All', '<All>',
   'North Plant~South Plant~', '', 'Requesters', '', 'N', 'N', 'jordan.doe@demo.example', 'N'),
  ('mlee', null, 'Morgan', 'Lee', 'Morgan', 'Y', 'Morgan Lee', 'Warehouse~', 'Dock', 'Submitted', 'WAREHOUSE-PC1',
   'Warehouse~', '', 'Requesters', '', 'N', 'N', 'morgan.lee@demo.example', 'N'),
  ('tech1', null, 'Riley', 'Stone', 'Riley', 'N', null, '<All>', '', '', '', '<All>', '<All>', 'Technicians', 'Mechanical', 'Y', 'Y', 'riley.stone@demo.example', 'N');

insert into EmployeeAuthorizations (EmployeeRecord, Category, Item, Setting) values
  (2, 'Reports', 'Requests', 'F'),
  (3, 'Reports', 'Requests', 'R');

insert into RequiredFields (TableName, FieldName, RequiredCode, RequireType, LockInsert, LockEdit) values
  ('Requests', 'DateDesired', '', 'Required', 'N', 'N'),
  ('Requests', 'Priority', '', 'Required', 'N', 'N'),
  ('WoMaster', 'UnitName', '', 'Required', 'N', 'N');

insert into OM_Config (SubSys, KeyName, KeyValue, KeyValueLarge) values
  ('CORE', 'coreDatabaseId', '5A1F3C8E-2B7D-4E09-9C61-7D2E4B8A0F13', '');

-- requests in every status; ReviewerChanged 1 marks a reply from the staff
with v(d, u, n, p, s, l, sv, notes, st, wo, rc, rv, cc, ref) as (values
  (-40, 1, 'Boiler 1', 'High', 'North Plant', 'Boiler House', 'Mechanical Repair', 'Burner cycles on and off every few minutes.', 'Completed', 5001, 0, 1, '100-MNT', 'Normal'),
  (-30, 3, 'Conveyor Line A', 'Emergency', 'North Plant', 'Building A', 'Mechanical Repair', 'Belt slipping at the drive end, line stopped.', 'Assigned', 5002, 0, 1, '200-PRD', 'Safety'),
  (-21, 5, 'Rooftop Unit 3', 'Normal', 'South Plant', 'Roof', 'HVAC Service', 'Office area too warm in the afternoon.', 'Reviewed', 0, 0, 1, '300-FAC', 'Normal'),
  (-14, 7, 'Injection Press 4', 'High', 'South Plant', 'Building C', 'Electrical Repair', 'Heater band zone 3 not reaching temperature.', 'Submitted', 0, 1, 0, '100-MNT', 'Quality'),
  (-9, 2, 'Air Compressor 2', 'Low', 'North Plant', 'Utility Room', 'Mechanical Repair', 'Oil leak under the compressor skid.', 'Un-Resolved', 0, 1, 1, '100-MNT', 'Normal'),
  (-6, 6, 'Cooling Tower', 'Normal', 'South Plant', 'Yard', 'Plumbing', 'Make-up water valve stuck open.', 'Rejected', 0, 0, 1, '300-FAC', 'Normal'),
  (-4, 4, 'Packaging Robot', 'Normal', 'North Plant', 'Building A', 'Calibration', 'Robot misses the pick position now and then.', 'Canceled', 0, 1, 0, '200-PRD', 'Quality'),
  (-2, 11, 'Office Restrooms', 'Low', 'North Plant', 'Office', 'Plumbing', 'Faucet in the second stall drips.', 'Drafts', 0, 1, 0, '300-FAC', 'Normal'),
  (-1, 3, 'Conveyor Line A', 'Normal', 'North Plant', 'Building A', 'Electrical Repair', 'Photo eye at the merge needs realignment.', 'Submitted', 0, 1, 0, '200-PRD', 'Normal')
)
insert into Requests (Requester, DateRequested, UnitNumber, UnitName, Priority, DateDesired, Site, Location, Service,
  ServiceNotes, NotesText, Status, WorkOrder, AssignedDate, AssignedBy, CompletedDate, AssignTo, SubStatus,
  RequesterChanged, ReviewerChanged, CostCenter, CreatedTime, SubRequester, WinLogin, Reference, Checked, MgmtOfChange,
  InsertUserID, UpdateUserID, InsertUTCTimeStamp, UpdateUTCTimeStamp)
select 'Jordan Doe', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', d || ' days'), u, n, p,
  strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime', (d + 7) || ' days'), s, l, sv,
  '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">'
    || '<html><head><meta name="qrichtext" content="1" /><style type="text/css">p, li { white-space: pre-wrap; }</style>'
    || '</head><body style="font-family:''Arial''; font-size:10pt;">'
    || '<p><span style="font-weight:700;">' || n || '</span> <span style="font-style:italic;">(' || l || ')</span></p>'
    || '<p>' || notes || '</p><ul><li>Priority: <span style="font-weight:700;">' || p || '</span></li>'
    || '<li>Service: ' || sv || '</li></ul></body></html>',
  notes, st, wo,
  case when wo > 0 then strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', (d + 1) || ' days') end,
  case when wo > 0 then 'Planner' end,
  case when st = 'Completed' then strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', (d + 3) || ' days') end,
  case when wo > 0 then 'Riley Stone' end, '', rc, rv, cc,
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', d || ' days'), '', 'jdoe', ref, 'N', 'N',
  2, 2, strftime('%Y-%m-%d %H:%M:%f', 'now', d || ' days'), strftime('%Y-%m-%d %H:%M:%f', 'now', d || ' days')
from v;

insert into Requests (Requester, DateRequested, UnitNumber, UnitName, Priority, DateDesired, Site, Location, Service,
  ServiceNotes, NotesText, Status, RequesterChanged, ReviewerChanged, CostCenter, CreatedTime, WinLogin, Reference,
  Checked, MgmtOfChange, InsertUserID, UpdateUserID)
values ('Morgan Lee', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 days'), 9, 'Forklift 7', 'High',
  strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime', '+2 days'), 'Warehouse', 'Dock', 'Forklift Service',
  '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">'
    || '<html><head><meta name="qrichtext" content="1" /><style type="text/css">p, li { white-space: pre-wrap; }</style>'
    || '</head><body style="font-family:''Arial''; font-size:10pt;">'
    || '<p><span style="font-weight:700;">Forklift 7</span> <span style="font-style:italic;">(Dock)</span></p>'
    || '<p>Mast chain noise when lifting above two metres.</p>'
    || '<ul><li>Priority: <span style="font-weight:700;">High</span></li><li>Service: Forklift Service</li></ul></body></html>',
  'Mast chain noise when lifting above two metres.',
  'Submitted', 1, 0, '400-WHS', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 days'), 'mlee', 'Safety', 'N', 'N', 3, 3);

insert into WoMaster (Numbered, UnitName, Unit, Site, Location, Company, ScheduledDate, CompletedDate, StartedDate, Reference,
  HubReading, Downtime, WOCategoryID, WOClass, Requester, RequestNumber, WOGroup, WorkGroup, Employee, Priority,
  Notes, NotesText, MgmtOfChange, LaborHours, LaborRate, LaborCost, PartsCost, OtherCost, TotalCost, CreatedTime)
values
  (5001, 'Boiler 1', 1, 'North Plant', 'Boiler House', 'Orvane Demo Manufacturing',
   strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime', '-38 days'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-37 days'),
   strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-38 days'), 'Normal', 12450, 3.5, 'Corrective', 'Repair',
   'Jordan Doe', 1, 'Utilities', 'Mechanical', 'Riley Stone', 'High',
   '<p>Replaced the flame sensor and cleaned the burner.</p>', 'Replaced the flame sensor and cleaned the burner.', 'N',
   3.5, 42, 147, 86.4, 0, 233.4, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-39 days')),
  (5002, 'Conveyor Line A', 3, 'North Plant', 'Building A', 'Orvane Demo Manufacturing',
   strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime', '-29 days'), null,
   strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-29 days'), 'Safety', 0, 6, 'Corrective', 'Repair',
   'Jordan Doe', 2, 'Production', 'Mechanical', 'Riley Stone', 'Emergency',
   '<p>Belt tension adjusted; new lagging on order.</p>', 'Belt tension adjusted; new lagging on order.', 'Y',
   2, 42, 84, 0, 0, 84, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-30 days'));

insert into WoDetail (WorkOrder, WorkOrderRecord, RecordTypeNumber, RecordTypeName, ItemSeq, ItemNumber, Description,
  Quantity, UnitCost, SubTotal, Employee, CostCenter, Performed, Completed, CompletedDate, LaborEstimate, CostEstimate,
  Taxable, ServiceRef, Canceled, AffectsCalibration, Notes_General, Notes_General_Text)
values
  (5001, 1, 1, 'Service', 1, 'SVC-BURNER', 'Inspect and clean burner', 1, 0, 0, 'Riley Stone', '100-MNT', 'Riley Stone', 'Y',
   strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-37 days'), 2, 84, 'N', 'Mechanical Repair', 'N', 'N',
   '<p>Burner nozzle was fouled.</p>', 'Burner nozzle was fouled.'),
  (5001, 1, 1, 'Service', 2, 'SVC-TEST', 'Combustion test', 1, 0, 0, 'Riley Stone', '100-MNT', 'Riley Stone', 'Y',
   strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-37 days'), 1.5, 63, 'N', 'Mechanical Repair', 'N', 'N', null, null),
  (5001, 1, 2, 'Part', 1, 'FS-220', 'Flame sensor', 1, 64.9, 64.9, '', '100-MNT', '', 'Y', null, 0, 64.9, 'Y', '', 'N', 'N', null, null),
  (5001, 1, 2, 'Part', 2, 'GS-10', 'Burner gasket set', 1, 21.5, 21.5, '', '100-MNT', '', 'Y', null, 0, 21.5, 'Y', '', 'N', 'N', null, null),
  (5002, 2, 1, 'Service', 1, 'SVC-BELT', 'Adjust belt tension', 1, 0, 0, 'Riley Stone', '200-PRD', 'Riley Stone', 'Y',
   strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-29 days'), 2, 84, 'N', 'Mechanical Repair', 'N', 'N',
   '<p>Tracking corrected.</p>', 'Tracking corrected.'),
  (5002, 2, 1, 'Service', 2, 'SVC-LAG', 'Replace drive pulley lagging', 1, 0, 0, 'Riley Stone', '200-PRD', '', 'N',
   null, 4, 168, 'N', 'Mechanical Repair', 'N', 'N', null, null),
  (5002, 2, 2, 'Part', 1, 'LAG-24', 'Pulley lagging 24 in', 2, 118, 236, '', '200-PRD', '', 'N', null, 0, 236, 'Y', '', 'N', 'N', null, null);
