-- comment
/* block
   comment */
SELECT id, name, COUNT(*) AS cnt
FROM "Customer Table"
WHERE name = 'O''Brien' AND price > 10.5
GROUP BY id, name;
CREATE TABLE t (id INTEGER, label VARCHAR(20));
