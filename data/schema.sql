-- The tables of Database.mdb. Columns are read and written by position:
-- keep their order, and add none.

CREATE TABLE Mon (
    Ma_mon INTEGER,
    Ten_mon TEXT,
    So_do TEXT,
    Ly_thuyet INTEGER,
    Mat_khau_mon TEXT,
    Bieu_tuong TEXT,
    Muc_dich TEXT
);

CREATE TABLE Chuong_bai (
    Ma_mon INTEGER,
    Ma_chuong_bai INTEGER,
    Ten_chuong_bai TEXT,
    So_do TEXT,
    Muc_dich TEXT
);

CREATE TABLE Muc (
    Ma_mon INTEGER,
    Ma_chuong_bai INTEGER,
    Ma_muc INTEGER,
    Ten_muc TEXT,
    So_do TEXT,
    Muc_dich TEXT
);

CREATE TABLE Noi_dung (
    Ma_mon INTEGER,
    Ma_chuong_bai INTEGER,
    Ma_muc INTEGER,
    Ma_lieu INTEGER,
    Ten_lieu TEXT,
    Hinh_anh TEXT,
    Van_ban TEXT,
    Diem_dat REAL,
    He_so REAL
);

CREATE TABLE QLHeThong (
    Mat_khau_he_thong TEXT
);

CREATE TABLE Chon_dung_135 (
    Ma_mon INTEGER,
    Ma_chuong_bai INTEGER,
    Ma_muc INTEGER,
    Ma_lieu INTEGER,
    Thu_tu_de INTEGER,
    Cau_hoi TEXT,
    Dap_an TEXT,
    Hinh TEXT,
    Cau_dung INTEGER,
    Diem INTEGER,
    Su_dung INTEGER
);

CREATE TABLE Ghep_doi_34 (
    Ma_mon INTEGER,
    Ma_chuong_bai INTEGER,
    Ma_muc INTEGER,
    Ma_lieu INTEGER,
    Thu_tu_de INTEGER,
    Hinh_1 TEXT,
    Hinh_2 TEXT,
    Hinh_3 TEXT,
    Loi_1 TEXT,
    Loi_2 TEXT,
    Loi_3 TEXT,
    Loi_4 TEXT,
    Diem_cap_1 INTEGER,
    Diem_cap_2 INTEGER,
    Diem_cap_3 INTEGER,
    Su_dung INTEGER
);

CREATE TABLE Ghep_doi_45 (
    Ma_mon INTEGER,
    Ma_chuong_bai INTEGER,
    Ma_muc INTEGER,
    Ma_lieu INTEGER,
    Thu_tu_de INTEGER,
    Hinh_1 TEXT,
    Hinh_2 TEXT,
    Hinh_3 TEXT,
    Hinh_4 TEXT,
    Loi_1 TEXT,
    Loi_2 TEXT,
    Loi_3 TEXT,
    Loi_4 TEXT,
    Loi_5 TEXT,
    Diem_cap_1 INTEGER,
    Diem_cap_2 INTEGER,
    Diem_cap_3 INTEGER,
    Diem_cap_4 INTEGER,
    Su_dung INTEGER
);

CREATE TABLE Diem_mon_hoc (
    Ma_hoc_sinh INTEGER,
    Ma_mon INTEGER,
    Du_phong,
    Ket_qua TEXT
);

CREATE TABLE Hoc_sinh (
    Ma_hoc_sinh INTEGER,
    Ten_hoc_sinh TEXT,
    Lop TEXT,
    Khoa_hoc TEXT,
    Gioi_tinh INTEGER,
    Nam_nhap_hoc INTEGER
);

CREATE TABLE Diem_TG (
    Ma_hoc_sinh INTEGER,
    Ten_hoc_sinh TEXT,
    Diem_he_so_1 TEXT,
    Diem_he_so_2 TEXT,
    Diem_trung_binh REAL,
    Diem_thi TEXT,
    Diem_tong_ket REAL,
    Ten_mon TEXT,
    Lop TEXT
);

CREATE TABLE TT_Nguoc (
    Ma_mon INTEGER,
    Ma_hoc_sinh INTEGER,
    Yeu_cau TEXT
);

-- The system password table always holds its one row.
INSERT INTO QLHeThong (Mat_khau_he_thong) VALUES (NULL);

-- Lookups walk the hierarchy by parent codes; these keep them fast on large courses.
CREATE INDEX Chuong_bai_Ma_mon ON Chuong_bai (Ma_mon);
CREATE INDEX Muc_codes ON Muc (Ma_mon, Ma_chuong_bai);
CREATE INDEX Noi_dung_codes ON Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc);
CREATE INDEX Chon_dung_135_codes ON Chon_dung_135 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu);
CREATE INDEX Ghep_doi_34_codes ON Ghep_doi_34 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu);
CREATE INDEX Ghep_doi_45_codes ON Ghep_doi_45 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu);
CREATE INDEX Diem_mon_hoc_codes ON Diem_mon_hoc (Ma_mon, Ma_hoc_sinh);
CREATE INDEX Hoc_sinh_Ma_hoc_sinh ON Hoc_sinh (Ma_hoc_sinh);
