-- The sample database: a year's goods sales of a small stationery chain with five outlets.
-- Built at build time into sample.db (examples/CMakeLists.txt); the demo and velmora-print
-- print it. Every column kind the table builder treats occurs, with some nulls.
PRAGMA encoding = 'UTF-8';
DROP TABLE IF EXISTS 商品销售;
CREATE TABLE 商品销售 (
    商品编号 CHAR(8) NOT NULL,
    商品名称 VARCHAR(20) NOT NULL,
    门店 VARCHAR(10),
    数量 INTEGER,
    单价 MONEY,
    金额 DECIMAL(10,2),
    折扣率 REAL,
    销售日期 DATE,
    已结算 BOOLEAN,
    备注 TEXT,
    图片 BLOB
);

WITH RECURSIVE
    goods(k, 名称, 单价) AS (VALUES
        (0, '铅笔', 1.5), (1, '橡皮', 0.8), (2, '笔记本', 6.5), (3, '钢笔', 45.0),
        (4, '文件夹', 3.2), (5, '订书机', 18.0), (6, '胶水', 2.5), (7, '剪刀', 9.9),
        (8, '直尺', 1.2), (9, '计算器', 58.0), (10, '墨水', 7.5), (11, '便利贴', 4.0),
        (12, '台灯', 89.0), (13, '书包', 120.0), (14, '马克杯', 25.0), (15, '彩色铅笔', 22.0),
        (16, '修正带', 5.5), (17, '档案盒', 8.8), (18, 'A4复印纸', 32.0), (19, '白板笔', 3.6)),
    shops(k, 门店) AS (VALUES (0, '一号店'), (1, '二号店'), (2, '东门店'), (3, '西门店'), (4, NULL)),
    n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 360),
    sales AS (
        SELECT i,
               1 + (i * 37) % 48 AS 数量,
               CASE WHEN i % 4 = 0 THEN 0.1 WHEN i % 11 = 0 THEN NULL WHEN i % 7 = 0 THEN 0.05 ELSE 0.0 END AS 折扣率
        FROM n)
INSERT INTO 商品销售
SELECT printf('SP%06d', 100001 + g.k),
       g.名称,
       s.门店,
       CASE WHEN i % 29 = 0 THEN NULL ELSE sales.数量 END,
       g.单价,
       CASE WHEN i % 29 = 0 THEN NULL ELSE round(sales.数量 * g.单价 * (1 - coalesce(sales.折扣率, 0)), 2) END,
       sales.折扣率,
       date('2024-01-01', '+' || (i - 1) || ' days'),
       CASE WHEN i % 17 = 0 THEN NULL ELSE i % 3 <> 0 END,
       CASE i % 10
           WHEN 0 THEN '整箱出货' || char(10) || '已开发票'
           WHEN 3 THEN '会员价'
           WHEN 7 THEN '赠品：书签一枚' || char(10) || '包装：礼盒' || char(10) || '门店自提'
           ELSE NULL
       END,
       CASE WHEN i % 6 = 0 THEN x'89504E470D0A1A0A0000000D49484452' ELSE NULL END
FROM sales
JOIN goods g ON g.k = (sales.i * 7) % 20
JOIN shops s ON s.k = sales.i % 5
ORDER BY sales.i;
