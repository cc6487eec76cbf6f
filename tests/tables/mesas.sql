-- Table service fixture, loaded on top of tests/support/dados.sql (catalogue: 1 Calabresa
-- 45.90 and 2 Mussarela 42.50, pizzas of up to 2 flavours; 3 Refrigerante 6.00; 4 Borda
-- 8.00, an add-on). Times are 10/05/2024 in São Paulo; tests fix the clock at 20:00
-- (1715382000). Tables 1 to 10, comandas from 100; free rows come from CriarMesas.
SET NAMES utf8mb4;

-- Table 4 has no definition; table 3 is named "Varanda".
INSERT INTO defmesa (idDefMesa, numero, nummesa, apelido) VALUES
  (1, 1, '1', '1'), (2, 2, '2', '2'), (3, 3, 'Varanda', 'Var'), (5, 5, '5', '5'), (6, 6, '6', '6'),
  (7, 7, '7', '7'), (8, 8, '8', '8'), (9, 9, '9', '9'), (10, 10, '10', '10');

-- Table 3, open since 19:00 for four: a half Calabresa half Mussarela with an edge (45.90
-- + 8.00, sent at 19:03) and two sodas (12.00, sent at 19:11), with 20.00 paid already.
INSERT INTO mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, num_pessoas, block) VALUES
  (30, 3, 1715378400, 0, 4, 0),
-- Table 4, open since 19:30 for two: one Calabresa (45.90, sent at 19:33).
  (40, 4, 1715380200, 0, 2, 0),
-- Table 7: its bill is being closed.
  (70, 7, 1715378400, 0, 3, 1),
-- Comanda 100, Carlos's, open since 19:45: one soda.
  (100, 100, 1715381100, 0, 1, 0);
INSERT INTO pedido (id_pedido, id_mesa, status, total, horario, user_entrada, user_entrega, obsfinal) VALUES
  (300, 30, 1, 65.90, 1715378400, 'pedro', 'Mesa 3', ''),
  (400, 40, 1, 45.90, 1715380200, 'pedro', 'Mesa 4', ''),
  (700, 70, 1, 30.00, 1715378400, 'pedro', 'Mesa 7', ''),
  (1000, 100, 1, 6.00, 1715381100, 'pedro', 'Mesa 100', 'Carlos');
INSERT INTO pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, fracao, preco, comanda, id_usuario) VALUES
  (3001, 300, 1, 1715378550, 1, 2, 45.90, 1715378580, 4),
  (3002, 300, 2, 1715378550, 1, 2, 42.50, 1715378580, 4),
  (3003, 300, 4, 1715378550, 1, 1, 8.00, 1715378580, 4),
  (3004, 300, 3, 1715379000, 2, 1, 6.00, 1715379060, 4),
  (4001, 400, 1, 1715380300, 1, 1, 45.90, 1715380380, 4),
  (7001, 700, 3, 1715378500, 5, 1, 6.00, 1715378520, 4),
  (10001, 1000, 3, 1715381200, 1, 1, 6.00, 1715381220, 2);
INSERT INTO formapagto (id_formapagto, id_pedido, valor, troco, modopagto, id_caixa, data) VALUES
  (30, 300, 20.00, 20.00, 1, 2, 1715381000);
