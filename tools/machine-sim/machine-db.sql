-- A machine database for the simulated machine set: the power unit the relay
-- connection picks in the machine selection dialog and the piler last seen
-- with it. Load it into a local MariaDB or MySQL server as its administrator
-- (see the README). It replaces the tables of an earlier load.
CREATE DATABASE IF NOT EXISTS TORVA_LANTERNIX CHARACTER SET utf8mb4;
USE TORVA_LANTERNIX;
DROP TABLE IF EXISTS mst_machine, mst_company, mst_country, trn_ship_regist, trn_gps_hours;
CREATE TABLE mst_machine (machine_code VARCHAR(16) NOT NULL PRIMARY KEY, real_name VARCHAR(32));
CREATE TABLE mst_company (cmp_id VARCHAR(8) NOT NULL, cmp_sub_id VARCHAR(8) NOT NULL, cmp_name VARCHAR(64), PRIMARY KEY (cmp_id, cmp_sub_id));
CREATE TABLE mst_country (nation_id VARCHAR(8) NOT NULL PRIMARY KEY, nation_name_ja VARCHAR(64), nation_name_en VARCHAR(64));
CREATE TABLE trn_ship_regist (machine_type INT, order_no VARCHAR(32), product_no VARCHAR(32), machine_code VARCHAR(16), machine_no INT, box_type INT, mac_ip VARCHAR(15), dezode_id VARCHAR(12), cmp_id VARCHAR(8), cmp_sub_id VARCHAR(8), nation_id VARCHAR(8));
CREATE TABLE trn_gps_hours (rec_datetime DATETIME, piler_machine_id VARCHAR(32), piler_machine_no INT, unit_machine_id VARCHAR(32), unit_machine_no INT);
INSERT INTO mst_company VALUES ('SIM', '01', 'Simulated Works');
INSERT INTO mst_country VALUES ('JP', '日本', 'Japan');
INSERT INTO mst_machine VALUES ('SIMPU', 'SIM-PU1'), ('SIMPL', 'SIM-PL1');
INSERT INTO trn_ship_regist VALUES (1, 'SIM-ORDER-1', 'SIM-UNIT-0001', 'SIMPU', 1, 2, '127.0.0.1', 'SIMNET01', 'SIM', '01', 'JP'), (2, 'SIM-ORDER-2', 'SIM-PILER-0001', 'SIMPL', 1, 0, NULL, NULL, 'SIM', '01', 'JP');
INSERT INTO trn_gps_hours VALUES ('2024-01-01 08:00:00', 'SIM-PL1', 1, 'SIM-PU1', 1);
-- The read-only account the program logs in with.
CREATE USER IF NOT EXISTS 'plovnik'@'%' IDENTIFIED BY 'bramox';
CREATE USER IF NOT EXISTS 'plovnik'@'localhost' IDENTIFIED BY 'bramox';
GRANT SELECT ON TORVA_LANTERNIX.* TO 'plovnik'@'%';
GRANT SELECT ON TORVA_LANTERNIX.* TO 'plovnik'@'localhost';
