#include "core/atualizacao.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <memory>

namespace Atualizacao {

namespace {

constexpr Tipo S = Tipo::Silencioso;
constexpr Tipo R = Tipo::Relatado;
constexpr Tipo RM = Tipo::RelatadoMudo;
constexpr Tipo M = Tipo::Migracao;

// One statement per step; a numbered step with several changes stays one ALTER.
// New migrations go at the end with the next number; core/schema/gerar_final.py then
// rebuilds final.sql, which a test compares with the upgrade's outcome.
const QList<Passo> lista = {
    {S, 0,
     "CREATE TABLE IF NOT EXISTS diariaentregador (id_diariaentregador int(11) NOT NULL, id_usuario int(11) NOT NULL, diaria float NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {S, 0, "ALTER TABLE diariaentregador ADD PRIMARY KEY (id_diariaentregador), ADD KEY id_usuario (id_usuario)"},
    {S, 0,
     "ALTER TABLE diariaentregador ADD CONSTRAINT diariaentregador_ibfk_1 FOREIGN KEY (id_usuario) REFERENCES usuario (id_usuario) ON DELETE CASCADE ON UPDATE CASCADE"},
    {S, 0,
     "CREATE TABLE IF NOT EXISTS pagtoentregador (id_pagtoentregador int(11) NOT NULL, id_entregador int(11) NOT NULL, id_caixa int(11) NOT NULL, user_caixa varchar(50) NOT NULL, horario int(11) NOT NULL, valor float NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {S, 0, "ALTER TABLE pagtoentregador ADD PRIMARY KEY (id_pagtoentregador)"},
    {S, 0, "alter table pedido add nickname varchar (50)"},
    {S, 0, "alter table fechamentocaixa add id_gerente int default 0"},
    {S, 0, "ALTER TABLE fechamentocaixa add user_gerente varchar(50) NULL "},
    {R, 0, "ALTER TABLE cart add hostname varchar(50) default ' '"},
    {R, 0, "ALTER TABLE sat_config add ativo int default 0"},
    {R, 0, "ALTER TABLE menu add minsel int default 0"},
    {R, 0, "ALTER TABLE menu add cozinha int default 0"},
    {R, 0, "ALTER TABLE preco add vendafrac int default 1"},
    {R, 0, "ALTER TABLE cart add vendafrac int default 1"},
    {R, 0, "ALTER TABLE preco add validade int default 0"},
    {R, 0, "ALTER TABLE impressoras add gaveta int default 0"},
    {RM, 0,
     "CREATE TABLE IF NOT EXISTS atualizacao (id_atualizacao int(11) NOT NULL, numero int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {RM, 0, "ALTER TABLE atualizacao ADD PRIMARY KEY (id_atualizacao)"},
    {M, 1, "ALTER TABLE cliente ADD rg varchar(15) default null"},
    {M, 2, "ALTER TABLE cliente ADD cpf varchar(15) default null"},
    {M, 3, "ALTER TABLE preco ADD variavel int default 0"},
    {S, 0,
     "CREATE TABLE IF NOT EXISTS ifood (id_ifood int(11) NOT NULL, client_id varchar(100) DEFAULT NULL, client_secret varchar(100) DEFAULT NULL, username varchar(50) DEFAULT NULL, password varchar(50) DEFAULT NULL, merchant_id varchar(50) DEFAULT NULL, hostname varchar(50) DEFAULT NULL, ativo int(11) DEFAULT 0) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {S, 0, "ALTER TABLE ifood ADD PRIMARY KEY (id_ifood)"},
    {M, 4, "ALTER TABLE pedido ADD cpf varchar(15) default ' '"},
    {M, 5, "ALTER TABLE sat_config ADD hostname varchar(25) default ' '"},
    {R, 0, "ALTER TABLE pedido add correlationid varchar(25) default NULL"},
    {R, 0, "ALTER TABLE bandeira_cartaocredito add codigo varchar(20) default NULL"},
    {M, 6, "ALTER TABLE preco MODIFY COLUMN id varchar(6) NULL"},
    {M, 7, "ALTER TABLE diariaentregador MODIFY id_diariaentregador int(11) NOT NULL AUTO_INCREMENT"},
    {M, 8, "ALTER TABLE pagtoentregador MODIFY id_pagtoentregador int(11) NOT NULL AUTO_INCREMENT"},
    {M, 9, "ALTER TABLE cart MODIFY COLUMN obs text NULL"},
    {M, 10, "ALTER TABLE pedido_detalhe MODIFY COLUMN obs text NULL"},
    {M, 11, "ALTER TABLE cart MODIFY COLUMN qde float"},
    {M, 12, "ALTER TABLE atualizacao MODIFY id_atualizacao int(11) NOT NULL AUTO_INCREMENT"},
    {M, 13, "ALTER TABLE ifood MODIFY id_ifood int(11) NOT NULL AUTO_INCREMENT"},
    {M, 14, "ALTER TABLE pedido MODIFY COLUMN obsfinal text NULL"},
    {M, 15, "ALTER TABLE ifood ADD nome varchar(50) default NULL"},
    {M, 16, "ALTER TABLE ifood ADD round_mode int default 0"},
    {M, 17, "ALTER TABLE ifood ADD taxa int default 0"},
    {M, 18,
     "CREATE TABLE IF NOT EXISTS perc_venda (id_percvenda int(11) NOT NULL, nomefaixa varchar(50) NOT NULL, percentual float NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 19, "ALTER TABLE perc_venda ADD PRIMARY KEY (id_percvenda)"},
    {M, 20, "ALTER TABLE perc_venda MODIFY id_percvenda int(11) NOT NULL AUTO_INCREMENT"},
    {M, 21,
     "CREATE TABLE IF NOT EXISTS entrada (id_entrada int(11) NOT NULL, cean varchar(13) DEFAULT NULL, descricao varchar(250) DEFAULT NULL, custo float DEFAULT NULL, qtde int(11) DEFAULT NULL, data int(11) DEFAULT NULL, notafiscal int(11) NOT NULL DEFAULT '0', entrada int(11) DEFAULT '0', ncm varchar(15) DEFAULT NULL, cfop varchar(10) DEFAULT NULL, csosn int(11) DEFAULT NULL, orig int(11) DEFAULT NULL, piscst int(11) DEFAULT NULL, pisvaliq int(11) DEFAULT NULL, pisperc int(11) DEFAULT NULL, cofinscst int(11) DEFAULT NULL, cofinsvaliq int(11) DEFAULT NULL, cofinsperc int(11) DEFAULT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 22, "ALTER TABLE entrada ADD PRIMARY KEY (id_entrada)"},
    {M, 23, "ALTER TABLE entrada MODIFY id_entrada int(11) NOT NULL AUTO_INCREMENT"},
    {M, 24, "ALTER TABLE entrada ADD qtde_ins int(11) default 0"},
    {M, 25, "ALTER TABLE item ADD cean varchar(15) default NULL"},
    {M, 26, "ALTER TABLE preco ADD custo float default 0"},
    {M, 27,
     "CREATE TABLE IF NOT EXISTS parcelamento (id_parcela int(11) NOT NULL, id_cliente int(11) NOT NULL, id_pedido int(11) NOT NULL, numparcela int(11) NOT NULL, parcela float NOT NULL, data int(11) NOT NULL, pago int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 28,
     "ALTER TABLE parcelamento ADD PRIMARY KEY (id_parcela), ADD KEY id_pedido (id_pedido), ADD KEY id_cliente (id_cliente)"},
    {M, 29, "ALTER TABLE parcelamento MODIFY id_parcela int(11) NOT NULL AUTO_INCREMENT"},
    {M, 30,
     "ALTER TABLE parcelamento ADD CONSTRAINT parcelamento_ibfk_2 FOREIGN KEY (id_pedido) REFERENCES pedido (id_pedido) ON DELETE CASCADE ON UPDATE CASCADE, ADD CONSTRAINT parcelamento_ibfk_1 FOREIGN KEY (id_cliente) REFERENCES cliente (id_cliente) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 31, "ALTER TABLE preco MODIFY COLUMN id varchar(30) null"},
    {M, 32, "ALTER TABLE entrada ADD qtde_ins int default 0"},
    {M, 33, "ALTER TABLE entrada MODIFY COLUMN cean varchar(30)"},
    {M, 34, "ALTER TABLE item MODIFY COLUMN cean varchar(30)"},
    {M, 35, "ALTER TABLE cliente MODIFY COLUMN rg varchar(15)"},
    {M, 36, "ALTER TABLE cliente ADD nasc int default 0"},
    {M, 37, "ALTER TABLE item ADD cbarras varchar(30) default null"},
    {M, 38, "ALTER TABLE parcelamento ADD modopagto int default 0"},
    {M, 39, "ALTER TABLE cart ADD desconto int default 0"},
    {M, 40, "ALTER TABLE parcelamento ADD id_caixa int default 0"},
    {M, 41, "ALTER TABLE formapagto ADD id_caixa int default 0"},
    {M, 42, "ALTER TABLE formapagto ADD data int default 0"},
    {M, 43, "ALTER TABLE preco ADD cbarraspreco varchar(30) default null"},
    {M, 44,
     "CREATE TABLE IF NOT EXISTS vale (id_vale int(11) NOT NULL, id_usuario int(11) NOT NULL, id_caixa int(11) NOT NULL, data int(11) NOT NULL, valor float(10,2) NOT NULL, modo int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 45, "ALTER TABLE vale ADD PRIMARY KEY (id_vale)"},
    {M, 46, "ALTER TABLE vale MODIFY id_vale int(11) NOT NULL AUTO_INCREMENT"},
    {M, 47, "ALTER TABLE pedido_detalhe ADD id_usuario int default 0"},
    {M, 48, "ALTER TABLE preco ADD preco_online decimal(10,2)"},
    {M, 49,
     "CREATE TABLE IF NOT EXISTS retirada (id_retirada int(11) NOT NULL, id_user int(11) NOT NULL, valor decimal(10,2) NOT NULL, data int(11) NOT NULL, modo int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 50, "ALTER TABLE retirada ADD PRIMARY KEY (id_retirada)"},
    {M, 51, "ALTER TABLE retirada MODIFY id_retirada int(11) NOT NULL AUTO_INCREMENT"},
    {M, 52, "ALTER TABLE contasapagar ADD semanal int default 0"},
    {M, 53, "ALTER TABLE contasapagar ADD mensal int default 0"},
    {M, 54,
     "CREATE TABLE IF NOT EXISTS calendario (id_cal int(11) NOT NULL, id_conta int(11) NOT NULL, datacal int(11) NOT NULL, valor decimal(10,2) NOT NULL, pago int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 55, "ALTER TABLE calendario ADD PRIMARY KEY (id_cal), ADD KEY id_conta (id_conta)"},
    {M, 56, "ALTER TABLE calendario MODIFY id_cal int(11) NOT NULL AUTO_INCREMENT"},
    {M, 57,
     "ALTER TABLE calendario ADD CONSTRAINT calendario_ibfk_1 FOREIGN KEY (id_conta) REFERENCES contasapagar (id_conta) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 58, "ALTER TABLE retirada ADD descricao varchar(50) default null"},
    {M, 59,
     "CREATE TABLE IF NOT EXISTS salario (id_salario int(11) NOT NULL, id_user int(11) NOT NULL, salario decimal(10,2) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 60, "ALTER TABLE salario ADD PRIMARY KEY (id_salario), ADD KEY id_user (id_user)"},
    {M, 61, "ALTER TABLE salario MODIFY id_salario int(11) NOT NULL AUTO_INCREMENT"},
    {M, 62,
     "ALTER TABLE salario ADD CONSTRAINT salario_ibfk_1 FOREIGN KEY (id_user) REFERENCES usuario (id_usuario) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 63, "ALTER TABLE bandeira_cartaocredito ADD taxa decimal(10,2) default 0"},
    {M, 64,
     "CREATE TABLE vorlandestino (id_vorlandestino int(11) NOT NULL, vd_user varchar(50) CHARACTER SET utf8 NOT NULL, vd_pass varchar(50) CHARACTER SET utf8 NOT NULL, token varchar(200) CHARACTER SET utf8 NOT NULL, ativo int(11) NOT NULL, hostname varchar(50) CHARACTER SET utf8 NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 65, "ALTER TABLE vorlandestino ADD PRIMARY KEY (id_vorlandestino)"},
    {M, 66, "ALTER TABLE vorlandestino MODIFY id_vorlandestino int(11) NOT NULL AUTO_INCREMENT, AUTO_INCREMENT=2"},
    {M, 67, "ALTER TABLE fechamentocaixa ADD hor_abertura int default 0"},
    {M, 68,
     "CREATE TABLE auditoria (id_auditoria int(11) NOT NULL, hostname varchar(50) DEFAULT NULL, hora varchar(50) DEFAULT NULL, descricao varchar(255) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 69, "ALTER TABLE auditoria ADD PRIMARY KEY (id_auditoria)"},
    {M, 70, "ALTER TABLE auditoria MODIFY id_auditoria int(11) NOT NULL AUTO_INCREMENT"},
    {M, 71, "ALTER TABLE pedido ADD voucher decimal(10,2) default 0"},
    {M, 72, "ALTER TABLE pedido ADD target varchar(30) default null"},
    {M, 73, "ALTER TABLE pedido ADD ifoodvalor decimal(10,2) default 0"},
    {M, 74, "ALTER TABLE pedido ADD merchantvalor decimal(10,2) default 0"},
    {M, 75, "ALTER TABLE entrega ADD valorred decimal(10,2) default 0"},
    {M, 76, "ALTER TABLE entrega_ruas ADD valorred decimal(10,2) default 0"},
    {M, 77, "ALTER TABLE preco ADD promocao decimal(10,2) default 0"},
    {M, 78, "ALTER TABLE preco ADD promoligado int(11) default 0"},
    {M, 79,
     "CREATE TABLE cupom (idCupom int(11) NOT NULL, tag varchar(150) NOT NULL, modoPag int(11) NOT NULL, diaSemana int(11) NOT NULL, modo int(11) NOT NULL, minValor decimal(10,0) NOT NULL, quantCupom int(11) NOT NULL, validade int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 80, "ALTER TABLE cupom ADD PRIMARY KEY (idCupom)"},
    {M, 81, "ALTER TABLE cupom MODIFY idCupom int(11) NOT NULL AUTO_INCREMENT"},
    {M, 82, "ALTER TABLE pedido ADD oldstatus int(11) default 0"},
    {M, 83,
     "CREATE TABLE adiantamento (id_adianta int(11) NOT NULL, id_mesa int(11) NOT NULL, nome varchar(100) NOT NULL, valor decimal(10,2) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 84, "ALTER TABLE adiantamento ADD PRIMARY KEY (id_adianta), ADD KEY id_mesa (id_mesa)"},
    {M, 85, "ALTER TABLE adiantamento MODIFY id_adianta int(11) NOT NULL AUTO_INCREMENT"},
    {M, 86,
     "ALTER TABLE adiantamento ADD CONSTRAINT adiantamento_ibfk_1 FOREIGN KEY (id_mesa) REFERENCES mesa (id_mesa) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 87, "ALTER TABLE menu ADD inicio bigint default 1483236000"},
    {M, 88, "ALTER TABLE menu ADD final bigint default 2556154799"},
    {M, 89, "ALTER TABLE menu ADD diasemana bigint default 127"},
    {M, 90,
     "CREATE TABLE promocao (idPromocao int(11) NOT NULL, idPreco int(11) NOT NULL, tipoPromo int(11) NOT NULL DEFAULT '1', nItens int(11) NOT NULL DEFAULT '0', startDate int(11) NOT NULL, endDate int(11) NOT NULL, diaSemana int(11) NOT NULL, preco decimal(10,2) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 91, "ALTER TABLE promocao ADD PRIMARY KEY (idPromocao), ADD KEY idPreco (idPreco)"},
    {M, 92, "ALTER TABLE promocao MODIFY idPromocao int(11) NOT NULL AUTO_INCREMENT"},
    {M, 93,
     "ALTER TABLE promocao ADD CONSTRAINT promocao_ibfk_1 FOREIGN KEY (idPreco) REFERENCES preco (id_preco) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 94, "ALTER TABLE preco ADD diasemana int(11) default 127"},
    {M, 95,
     "CREATE TABLE bloqueados (idBloqueados int(11) NOT NULL, idCliente int(11) NOT NULL, data int(11) NOT NULL, motivo varchar(255) NOT NULL, usuario int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 96, "ALTER TABLE bloqueados ADD PRIMARY KEY (idBloqueados), ADD KEY idCliente (idCliente)"},
    {M, 97, "ALTER TABLE bloqueados MODIFY idBloqueados int(11) NOT NULL AUTO_INCREMENT"},
    {M, 98,
     "CREATE TABLE voucher (idVoucher int(11) NOT NULL, idCliente int(11) NOT NULL, data varchar(15) NOT NULL, uso varchar(15) NOT NULL, valor decimal(10,2) NOT NULL, usuario int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 99, "ALTER TABLE voucher ADD PRIMARY KEY (idVoucher), ADD KEY idCliente (idCliente)"},
    {M, 100, "ALTER TABLE voucher MODIFY idVoucher int(11) NOT NULL AUTO_INCREMENT"},
    {M, 101,
     "CREATE TABLE faixakm (idFaixakm int(11) NOT NULL, km float(10,2) NOT NULL, preco float(10,2) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 102, "ALTER TABLE faixakm ADD PRIMARY KEY (idFaixakm)"},
    {M, 103, "ALTER TABLE faixakm MODIFY idFaixakm int(11) NOT NULL AUTO_INCREMENT"},
    {M, 104,
     "CREATE TABLE extracondo (id_extracondo int(11) NOT NULL, bai_nu_sequencial int(11) NOT NULL, extra float(10,2) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 105, "ALTER TABLE extracondo ADD PRIMARY KEY (id_extracondo)"},
    {M, 106, "ALTER TABLE extracondo MODIFY id_extracondo int(11) NOT NULL AUTO_INCREMENT"},
    {M, 107, "ALTER TABLE mesa ADD block int default 0"},
    {M, 108, "ALTER TABLE mesa ADD taxaservico int default 0"},
    {M, 109,
     "CREATE TABLE servidores (idServer int(11) NOT NULL, hostname varchar(50) NOT NULL, ip varchar(50) NOT NULL, porta varchar(10) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 110, "ALTER TABLE servidores ADD PRIMARY KEY (idServer)"},
    {M, 111, "ALTER TABLE servidores MODIFY idServer int(11) NOT NULL AUTO_INCREMENT"},
    {M, 112,
     "CREATE TABLE feriado (idFeriado int(11) NOT NULL, data varchar(10) NOT NULL, descricao varchar(20) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 113, "ALTER TABLE feriado ADD PRIMARY KEY (idFeriado)"},
    {M, 114, "ALTER TABLE feriado MODIFY idFeriado int(11) NOT NULL AUTO_INCREMENT"},
    {M, 115,
     "CREATE TABLE itemdespesa (idItem int(11) NOT NULL, descricao varchar(100) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 116, "ALTER TABLE itemdespesa ADD PRIMARY KEY (idItem)"},
    {M, 117, "ALTER TABLE itemdespesa MODIFY idItem int(11) NOT NULL AUTO_INCREMENT"},
    {M, 118,
     "CREATE TABLE despesas (idDespesa int(11) NOT NULL, idItem int(11) NOT NULL, quant decimal(10,2) NOT NULL DEFAULT '0.00', valor decimal(10,2) NOT NULL, data varchar(8) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 119, "ALTER TABLE despesas ADD PRIMARY KEY (idDespesa), ADD KEY idItem (idItem)"},
    {M, 120, "ALTER TABLE despesas MODIFY idDespesa int(11) NOT NULL AUTO_INCREMENT"},
    {M, 121,
     "ALTER TABLE despesas ADD CONSTRAINT despesas_ibfk_1 FOREIGN KEY (idItem) REFERENCES itemdespesa (idItem) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 122,
     "CREATE TABLE judicial (idJudicial int(11) NOT NULL, idCliente int(11) NOT NULL, data bigint(20) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 123, "ALTER TABLE judicial ADD PRIMARY KEY (idJudicial), ADD KEY idCliente (idCliente)"},
    {M, 124, "ALTER TABLE judicial MODIFY idJudicial int(11) NOT NULL AUTO_INCREMENT, AUTO_INCREMENT=10"},
    {M, 125,
     "ALTER TABLE judicial ADD CONSTRAINT judicial_ibfk_1 FOREIGN KEY (idCliente) REFERENCES cliente (id_cliente) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 126, "ALTER TABLE entrega_ruas ADD tipo_log varchar(50) default ' '"},
    {M, 127, "ALTER TABLE entrega_ruas ADD log_no varchar(255) default ' '"},
    {M, 128, "ALTER TABLE entrega_ruas ADD log_nome varchar(255) default ' '"},
    {M, 129, "ALTER TABLE entrega_ruas ADD id_bairro int default 0"},
    {M, 130, "ALTER TABLE entrega_ruas ADD bairro varchar(100) default ' '"},
    {M, 131, "ALTER TABLE entrega_ruas ADD cidade varchar(100) default ' '"},
    {M, 132, "ALTER TABLE contasapagar CHANGE semanal periodo int"},
    {M, 133, "ALTER TABLE contasapagar DROP mensal"},
    {M, 134, "ALTER TABLE contasapagar ADD modopagto int default 0"},
    {M, 135, "ALTER TABLE ifood MODIFY COLUMN client_secret varchar(255)"},
    {M, 136, "ALTER TABLE ifood MODIFY COLUMN client_id varchar(255)"},
    {M, 137, "ALTER TABLE config MODIFY COLUMN valor varchar(255)"},
    {M, 138, "ALTER TABLE pedido ADD dadosUser text"},
    {M, 139,
     "CREATE TABLE defmesa (idDefMesa int(11) NOT NULL, numero int(11) NOT NULL, nummesa varchar(100) NOT NULL, apelido varchar(100) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 140, "ALTER TABLE defmesa ADD PRIMARY KEY (idDefMesa)"},
    {M, 141, "ALTER TABLE defmesa MODIFY idDefMesa int(11) NOT NULL AUTO_INCREMENT"},
    {M, 142, "ALTER TABLE entrega_ruas ADD id_cidade int default 0"},
    {M, 143, "ALTER TABLE entrega_ruas ADD uf varchar(2) default ' '"},
    {M, 144, "ALTER TABLE loja ADD coord varchar(255) default ' '"},
    {M, 145, "ALTER TABLE endereco ADD coord varchar(255) default ' '"},
    {M, 146, "ALTER TABLE endereco ADD km float default -1"},
    {M, 147, "ALTER TABLE despesas ADD dia date default '21-01-01'"},
    {M, 148, "ALTER TABLE pedido MODIFY COLUMN correlationid varchar(200)"},
    {M, 149, "ALTER TABLE preco ADD uuid varchar(200) default '-'"},
    {M, 150, "ALTER TABLE tamanho ADD codpdv varchar(100) default ''"},
    {M, 151, "ALTER TABLE ifood ADD authCode varchar(255) default ''"},
    {M, 152, "ALTER TABLE ifood ADD authCodeVerifier varchar(255) default ''"},
    {M, 153, "ALTER TABLE ifood ADD token text not null"},
    {M, 154, "ALTER TABLE ifood ADD tk_expire datetime default '2021-01-01 00:00:00'"},
    {M, 155, "ALTER TABLE ifood ADD rftoken text not null"},
    {M, 156, "ALTER TABLE ifood ADD rftk_expire datetime default '2021-01-01 00:00:00'"},
    {M, 157, "UPDATE bandeira_cartaocredito SET codigo='PIX' WHERE nomebandeira='PIX'"},
    {M, 158,
     "CREATE TABLE alteracao (idAlteracao int(11) NOT NULL, userCaixa varchar(100) NOT NULL, userEntrada varchar(100) NOT NULL, quantOrg int(11) NOT NULL, quantFinal int(11) NOT NULL, saldo int(11) NOT NULL, idPreco int(11) NOT NULL, item varchar(255) NOT NULL, precoUnit decimal(10,2) NOT NULL, valorAlt decimal(10,2) NOT NULL, dataHora datetime NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 159, "ALTER TABLE alteracao ADD PRIMARY KEY (idAlteracao), ADD KEY idPreco (idPreco)"},
    {M, 160, "ALTER TABLE alteracao MODIFY idAlteracao int(11) NOT NULL AUTO_INCREMENT, AUTO_INCREMENT=5"},
    {M, 161,
     "ALTER TABLE alteracao ADD CONSTRAINT alteracao_ibfk_1 FOREIGN KEY (idPreco) REFERENCES preco (id_preco) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 162, "ALTER TABLE fechamentocaixa ADD aprovado int default 0"},
    {M, 163, "update `fechamentocaixa` set aprovado=1 where id_fechacaixa>0"},
    {M, 164,
     "CREATE TABLE contaspagas (idPagas int(11) NOT NULL, data date NOT NULL, observacao varchar(255) NOT NULL, valor decimal(10,2) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8"},
    {M, 165, "ALTER TABLE contaspagas ADD PRIMARY KEY (idPagas)"},
    {M, 166, "ALTER TABLE contaspagas MODIFY idPagas int(11) NOT NULL AUTO_INCREMENT"},
    {M, 167, "ALTER TABLE loja ADD valcouvert varchar(255) default ''"},
    {M, 168, "ALTER TABLE loja ADD ligacouvert int default 0"},
    {M, 169, "ALTER TABLE pedido ADD couvert decimal(10,2) default 0"},
    {M, 170, "ALTER TABLE mesa ADD couvert int default 0"},
    {M, 171,
     "CREATE TABLE ifood_lojas (id_ifoodlojas int(11) NOT NULL, name varchar(255) NOT NULL, corporateName varchar(255) NOT NULL, id varchar(255) NOT NULL, ativa int(11) NOT NULL DEFAULT '1') ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 172, "ALTER TABLE ifood_lojas ADD PRIMARY KEY (id_ifoodlojas)"},
    {M, 173, "ALTER TABLE ifood_lojas MODIFY id_ifoodlojas int(11) NOT NULL AUTO_INCREMENT"},
    {M, 174, "ALTER TABLE preco ADD preco_vlandesto decimal(10,2)"},
    {M, 175, "ALTER TABLE preco ADD flag_vlandesto int default 0"},
    {M, 176,
     "CREATE TABLE clienteCash (idClienteCash int(11) NOT NULL, hostname varchar(50) NOT NULL, idPedido int(11) NOT NULL, idCliente int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 177, "ALTER TABLE clienteCash ADD PRIMARY KEY (idClienteCash)"},
    {M, 178, "ALTER TABLE clienteCash MODIFY idClienteCash int(11) NOT NULL AUTO_INCREMENT"},
    {M, 179,
     "CREATE TABLE cashback (idCashback int(11) NOT NULL, idCliente int(11) NOT NULL, idPedido int(11) NOT NULL, valor decimal(10,2) NOT NULL, dataCriacao int(11) NOT NULL, dataUso int(11) NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=latin1"},
    {M, 180, "ALTER TABLE cashback ADD PRIMARY KEY (idCashback), ADD KEY idUser (idCliente)"},
    {M, 181, "ALTER TABLE cashback MODIFY idCashback int(11) NOT NULL AUTO_INCREMENT"},
    {M, 182,
     "ALTER TABLE cashback ADD CONSTRAINT cashback_ibfk_1 FOREIGN KEY (idCliente) REFERENCES cliente (id_cliente) ON DELETE CASCADE ON UPDATE CASCADE"},
    {M, 183, "ALTER TABLE fechamentocaixa ADD totalpix float default 0"},
    {M, 184, "ALTER TABLE fechamentocaixa ADD vendapix float default 0"},
    {M, 185, "ALTER TABLE fila_impressao ADD texto text NOT NULL"},
    {M, 186, "ALTER TABLE estoque ADD controle int default 0"},
    {M, 187, "ALTER TABLE fila_impressao MODIFY COLUMN texto text default NULL"},
    {M, 188, "ALTER TABLE endereco MODIFY COLUMN apto VARCHAR(255)"},
    {M, 189, "ALTER TABLE preco ADD quantpromo int default 0"},
    {M, 190, "ALTER TABLE pedido_detalhe ADD valorItem decimal (10,2) default 0.00"},
    {M, 191, "UPDATE pedido_detalhe SET valorItem = preco * qtde / fracao where id_pedidodetalhe>0 and fracao>0"},
    {M, 192, "ALTER TABLE formapagto ADD comprpix int default 0"},
    // A coupon's value is in reais: keep the cents.
    {M, 193, "ALTER TABLE cupom MODIFY COLUMN minValor decimal(10,2) NOT NULL"},
    // Indexes for the statements every station runs all day.
    {M, 194, "ALTER TABLE pedido ADD KEY horario (horario), ADD KEY id_cliente (id_cliente), ADD KEY status (status)"},
    {M, 195, "ALTER TABLE pedido_detalhe ADD KEY id_pedido (id_pedido), ADD KEY hora (hora)"},
    {M, 196, "ALTER TABLE formapagto ADD KEY id_pedido (id_pedido), ADD KEY id_caixa (id_caixa, data)"},
    {M, 197, "ALTER TABLE fila_impressao ADD KEY id_prt (id_prt)"},
    {M, 198, "ALTER TABLE impressoras ADD KEY hostname (hostname)"},
    {M, 199, "ALTER TABLE cart ADD KEY id_usuario (id_usuario, hostname)"},
    {M, 200, "ALTER TABLE endereco ADD KEY id_cliente (id_cliente)"},
    // One row per setting: tag 23 keeps one row per station (the host before the ':'),
    // every other tag one row. The readers took the first row of a tag (the last one
    // of a station for tag 23); the duplicates they never saw go.
    {M, 201,
     "ALTER TABLE config ADD chave varchar(50) AS (if(tag = 23, substring_index(valor, ':', 1), '')) PERSISTENT"},
    {M, 202,
     "DELETE c1 FROM config c1 JOIN config c2 ON c1.tag = c2.tag AND c1.chave = c2.chave AND ((c1.tag <> 23 AND c1.id_config > c2.id_config) OR (c1.tag = 23 AND c1.id_config < c2.id_config))"},
    {M, 203, "ALTER TABLE config ADD UNIQUE KEY tag (tag, chave)"},
    // Supplier invoices carry decimal tax rates, values and fractional quantities.
    {M, 204,
     "ALTER TABLE entrada MODIFY COLUMN custo double DEFAULT NULL, MODIFY COLUMN qtde decimal(15,4) DEFAULT NULL, MODIFY COLUMN pisvaliq decimal(15,2) DEFAULT NULL, MODIFY COLUMN pisperc decimal(7,4) DEFAULT NULL, MODIFY COLUMN cofinsvaliq decimal(15,2) DEFAULT NULL, MODIFY COLUMN cofinsperc decimal(7,4) DEFAULT NULL, MODIFY COLUMN qtde_ins decimal(15,4) DEFAULT 0"},
    // The counter's catalogue search, the table map and the online-order look-ups.
    {M, 205, "ALTER TABLE cardapio ADD KEY id_preco (id_preco), ADD KEY id_menu (id_menu)"},
    {M, 206, "ALTER TABLE estoque ADD KEY id_preco (id_preco)"},
    {M, 207, "ALTER TABLE preco ADD KEY id (id)"},
    {M, 208, "ALTER TABLE pedido ADD KEY id_mesa (id_mesa), ADD KEY correlationid (correlationid)"},
    {M, 209, "ALTER TABLE mesa ADD KEY num_mesa (num_mesa, fechamento_mesa)"},
    {M, 210, "ALTER TABLE transferencia ADD KEY id_pedido (id_pedido)"},
    // Street searches restricted to a city, in either postal edition.
    {M, 211,
     "ALTER TABLE log_logradouro ADD KEY loc_nu_sequencial (loc_nu_sequencial, log_no, cep, bai_nu_sequencial_ini, log_tipo_logradouro)"},
    {M, 212, "ALTER TABLE cepbr_endereco ADD KEY id_cidade (id_cidade, id_bairro, logradouro, tipo_logradouro)"},
    // Every order imported from outside keeps its id at the source here, written with the
    // order: a repeated event or a re-delivery after a restart can never store it twice.
    {M, 213,
     "CREATE TABLE IF NOT EXISTS pedido_externo (origem varchar(20) NOT NULL, id_externo varchar(200) NOT NULL, id_pedido int(11) NOT NULL, horario bigint(20) DEFAULT 0, PRIMARY KEY (origem, id_externo), KEY id_pedido (id_pedido)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    // Batch times of table and comanda tickets are epoch seconds: 64 bits, past 2038.
    {M, 214, "ALTER TABLE fila_impressao MODIFY COLUMN comanda bigint(20) DEFAULT 0"},
    {M, 215, "ALTER TABLE pedido_detalhe MODIFY COLUMN comanda bigint(20) DEFAULT 0"},
    // Platform orders imported before pedido_externo existed: the platform offers them
    // again until they are accepted.
    {M, 216,
     "INSERT IGNORE INTO pedido_externo (origem, id_externo, id_pedido, horario) SELECT 'VORLANDEST', correlationid, max(id_pedido), max(horario) FROM pedido WHERE user_entrada='VORLANDEST' AND correlationid<>'' GROUP BY correlationid"},
    // Cash amounts in reais keep exact cents.
    {M, 217,
     "ALTER TABLE fechamentocaixa MODIFY COLUMN totalpix decimal(10,2) DEFAULT 0, MODIFY COLUMN vendapix decimal(10,2) DEFAULT 0"},
    {M, 218, "ALTER TABLE pagtoentregador MODIFY COLUMN valor decimal(10,2) NOT NULL"},
    {M, 219, "ALTER TABLE diariaentregador MODIFY COLUMN diaria decimal(10,2) NOT NULL"},
    // Coupon rows in the order they were written, also two written within one second.
    {M, 220,
     "ALTER TABLE sat_venda ADD id_satvenda int(11) NOT NULL AUTO_INCREMENT FIRST, ADD PRIMARY KEY (id_satvenda)"},
    // One stock row and one ingredient row per price. Of duplicates left by two stations
    // the oldest stays: it is the row every reader found first. Amounts and consumption
    // lines of a duplicate ingredient move to the one that stays.
    {M, 221, "ALTER IGNORE TABLE estoque DROP KEY id_preco, ADD UNIQUE KEY id_preco (id_preco)"},
    {M, 222,
     "UPDATE quant_ingrediente q JOIN consumivel c ON q.id_consumivel = c.id_consumivel JOIN (SELECT id_precoitem, MIN(id_consumivel) AS primeiro FROM consumivel GROUP BY id_precoitem) m ON m.id_precoitem = c.id_precoitem SET q.id_consumivel = m.primeiro WHERE q.id_consumivel <> m.primeiro"},
    {M, 223,
     "UPDATE relatorio_ingredientes r JOIN consumivel c ON r.id_consumivel = c.id_consumivel JOIN (SELECT id_precoitem, MIN(id_consumivel) AS primeiro FROM consumivel GROUP BY id_precoitem) m ON m.id_precoitem = c.id_precoitem SET r.id_consumivel = m.primeiro WHERE r.id_consumivel <> m.primeiro"},
    {M, 224, "ALTER IGNORE TABLE consumivel ADD UNIQUE KEY id_precoitem (id_precoitem)"},
    // Staff advances are read against the salary to the cent.
    {M, 225, "ALTER TABLE vale MODIFY COLUMN valor decimal(10,2) NOT NULL"},
    // A customer shares an order's cashback once per station: repeated choices go, and the
    // key keeps them from coming back.
    {M, 226,
     "DELETE c1 FROM clienteCash c1 JOIN clienteCash c2 ON c1.hostname = c2.hostname AND c1.idPedido = c2.idPedido AND c1.idCliente = c2.idCliente AND c1.idClienteCash > c2.idClienteCash"},
    {M, 227, "ALTER TABLE clienteCash ADD UNIQUE KEY escolha (hostname, idPedido, idCliente)"},
    // The items-sold and consumption reports read relatorio_itens and relatorio_ingredientes;
    // the database fills them from the order lines as they are written, changed or deleted,
    // leaving out the lines of cancelled orders (32, 32384). Each row remembers its line.
    {M, 228,
     "ALTER TABLE relatorio_itens ADD id_pedidodetalhe int(11) DEFAULT 0, ADD KEY id_pedidodetalhe (id_pedidodetalhe), ADD KEY id_preco (id_preco), ADD KEY horaitem (horaitem)"},
    {M, 229,
     "ALTER TABLE relatorio_ingredientes MODIFY COLUMN preco decimal(12,4) DEFAULT 0, ADD id_pedidodetalhe int(11) DEFAULT 0, ADD KEY id_pedidodetalhe (id_pedidodetalhe), ADD KEY hora (hora)"},
    {M, 230, "ALTER TABLE relacaoconsumiveis ADD KEY id_preco (id_preco)"},
    {M, 231,
     "CREATE PROCEDURE IF NOT EXISTS relatorio_vendas_linhas(IN p_pedido int, IN p_linha int) BEGIN INSERT INTO relatorio_itens (horaitem, id_preco, qtde, preco, id_pedidodetalhe) SELECT if(d.hora > 0, d.hora, p.horario), c.id_preco, d.qtde / if(d.fracao > 0, d.fracao, 1), round(d.preco * d.qtde / if(d.fracao > 0, d.fracao, 1), 2), d.id_pedidodetalhe FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido JOIN cardapio c ON c.id_cardapio = d.id_cardapio WHERE d.id_pedido = p_pedido AND (p_linha = 0 OR d.id_pedidodetalhe = p_linha) AND coalesce(p.status, 0) NOT IN (32, 32384); INSERT INTO relatorio_ingredientes (hora, id_consumivel, qtde_item, preco, id_pedidodetalhe) SELECT if(d.hora > 0, d.hora, p.horario), q.id_consumivel, q.quant * d.qtde / if(d.fracao > 0, d.fracao, 1), round(q.quant * d.qtde / if(d.fracao > 0, d.fracao, 1) * if(k.embalagem > 0, i.preco / k.embalagem, 0), 4), d.id_pedidodetalhe FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido JOIN cardapio c ON c.id_cardapio = d.id_cardapio JOIN relacaoconsumiveis r ON r.id_preco = c.id_preco JOIN quant_ingrediente q ON q.id_quantingr = r.id_quantingr JOIN consumivel k ON k.id_consumivel = q.id_consumivel JOIN preco i ON i.id_preco = k.id_precoitem WHERE d.id_pedido = p_pedido AND (p_linha = 0 OR d.id_pedidodetalhe = p_linha) AND coalesce(p.status, 0) NOT IN (32, 32384); END"},
    {M, 232,
     "CREATE TRIGGER IF NOT EXISTS relatorio_linha_inclui AFTER INSERT ON pedido_detalhe FOR EACH ROW CALL relatorio_vendas_linhas(NEW.id_pedido, NEW.id_pedidodetalhe)"},
    {M, 233,
     "CREATE TRIGGER IF NOT EXISTS relatorio_linha_altera AFTER UPDATE ON pedido_detalhe FOR EACH ROW BEGIN DELETE FROM relatorio_itens WHERE id_pedidodetalhe = OLD.id_pedidodetalhe; DELETE FROM relatorio_ingredientes WHERE id_pedidodetalhe = OLD.id_pedidodetalhe; CALL relatorio_vendas_linhas(NEW.id_pedido, NEW.id_pedidodetalhe); END"},
    {M, 234,
     "CREATE TRIGGER IF NOT EXISTS relatorio_linha_apaga AFTER DELETE ON pedido_detalhe FOR EACH ROW BEGIN DELETE FROM relatorio_itens WHERE id_pedidodetalhe = OLD.id_pedidodetalhe; DELETE FROM relatorio_ingredientes WHERE id_pedidodetalhe = OLD.id_pedidodetalhe; END"},
    {M, 235,
     "CREATE TRIGGER IF NOT EXISTS relatorio_pedido_status AFTER UPDATE ON pedido FOR EACH ROW BEGIN IF coalesce(NEW.status, 0) IN (32, 32384) AND coalesce(OLD.status, 0) NOT IN (32, 32384) THEN DELETE r FROM relatorio_itens r JOIN pedido_detalhe d ON d.id_pedidodetalhe = r.id_pedidodetalhe WHERE d.id_pedido = NEW.id_pedido; DELETE r FROM relatorio_ingredientes r JOIN pedido_detalhe d ON d.id_pedidodetalhe = r.id_pedidodetalhe WHERE d.id_pedido = NEW.id_pedido; ELSEIF coalesce(NEW.status, 0) NOT IN (32, 32384) AND coalesce(OLD.status, 0) IN (32, 32384) THEN CALL relatorio_vendas_linhas(NEW.id_pedido, 0); END IF; END"},
    {M, 236,
     "CREATE TRIGGER IF NOT EXISTS relatorio_pedido_apaga AFTER DELETE ON pedido FOR EACH ROW BEGIN DELETE r FROM relatorio_itens r JOIN pedido_detalhe d ON d.id_pedidodetalhe = r.id_pedidodetalhe WHERE d.id_pedido = OLD.id_pedido; DELETE r FROM relatorio_ingredientes r JOIN pedido_detalhe d ON d.id_pedidodetalhe = r.id_pedidodetalhe WHERE d.id_pedido = OLD.id_pedido; END"},
    // Period reads of the sales analysis.
    {M, 237, "ALTER TABLE formapagto ADD KEY data (data)"},
    {M, 238, "ALTER TABLE sat_venda ADD KEY timestamp (timestamp)"},
    // The period's lines summed per catalogue entry are read from the order index alone;
    // an order's lines still come in the order they were written.
    {M, 239,
     "ALTER TABLE pedido_detalhe DROP KEY id_pedido, ADD KEY id_pedido (id_pedido, id_pedidodetalhe, id_cardapio, qtde, fracao, preco, valorItem)"},
    // The IBPT file is stored as its texts (its heading row too): rates and dates as written.
    {M, 240,
     "ALTER TABLE sat_ncm MODIFY COLUMN nacionalfederal varchar(20) DEFAULT '0', MODIFY COLUMN importadosfederal varchar(20) DEFAULT '0', MODIFY COLUMN estadual varchar(20) DEFAULT '0', MODIFY COLUMN municipal varchar(20) DEFAULT '0', MODIFY COLUMN vigenciainicio varchar(20) DEFAULT '', MODIFY COLUMN vigenciafim varchar(20) DEFAULT ''"},
    // The CF-e payment method codes and the card companies with their CNPJ and SAT code,
    // for shops whose tables are still empty.
    {M, 241,
     "INSERT INTO sat_codmodopag (codigo, descricao) SELECT * FROM (SELECT '01' AS codigo, 'Dinheiro' AS descricao UNION ALL SELECT '02', 'Cheque' UNION ALL SELECT '03', 'Cartão de Crédito' UNION ALL SELECT '04', 'Cartão de Débito' UNION ALL SELECT '05', 'Crédito Loja' UNION ALL SELECT '10', 'Vale Alimentação' UNION ALL SELECT '11', 'Vale Refeição' UNION ALL SELECT '12', 'Vale Presente' UNION ALL SELECT '13', 'Vale Combustível' UNION ALL SELECT '99', 'Outros') c WHERE NOT EXISTS (SELECT 1 FROM sat_codmodopag)"},
    // An insert from a select reserves counter values in blocks: back to the next free id.
    {M, 242, "ALTER TABLE sat_codmodopag AUTO_INCREMENT=1"},
    {M, 243,
     "INSERT INTO sat_cred_cartao (descricao, cnpj, codcred) SELECT * FROM (SELECT 'Administradora de Cartões Sicredi Ltda.' AS descricao, '03106213000190' AS cnpj, '001' AS codcred UNION ALL SELECT 'Administradora de Cartões Sicredi Ltda. (filial RS)', '03106213000271', '002' UNION ALL SELECT 'Banco American Express S/A - AMEX', '60419645000195', '003' UNION ALL SELECT 'Banco GE - Capital', '62421979000129', '004' UNION ALL SELECT 'Banco Safra S/A', '58160789000128', '005' UNION ALL SELECT 'Banco Topázio S/A', '07679404000100', '006' UNION ALL SELECT 'Banco Triângulo S/A', '17351180000159', '007' UNION ALL SELECT 'Bigcard Adm. de Convênios e Serv.', '04627085000193', '008' UNION ALL SELECT 'Bourbon Adm. de Cartões de Crédito', '01418852000166', '009' UNION ALL SELECT 'Cabal Brasil Ltda.', '03766873000106', '010' UNION ALL SELECT 'Cetelem Brasil S/A - CFI', '03722919000187', '011' UNION ALL SELECT 'Cielo S/A', '01027058000191', '012' UNION ALL SELECT 'Credi 21 Participações Ltda.', '03529067000106', '013' UNION ALL SELECT 'ECX Card Adm. e Processadora de Cartões S/A', '71225700000122', '014' UNION ALL SELECT 'Empresa Bras. Tec. Adm. Conv. Hom. Ltda. - EMBRATEC', '03506307000157', '015' UNION ALL SELECT 'Empório Card Ltda.', '04432048000120', '016' UNION ALL SELECT 'Freeddom e Tecnologia e Serviços S/A', '07953674000150', '017' UNION ALL SELECT 'Funcional Card Ltda.', '03322366000175', '018' UNION ALL SELECT 'Hipercard Banco Múltiplo S/A', '03012230000169', '019' UNION ALL SELECT 'Mapa Admin. Conv. e Cartões Ltda.', '03966317000175', '020' UNION ALL SELECT 'Novo Pag Adm. e Proc. de Meios Eletrônicos de Pagto. Ltda.', '00163051000134', '021' UNION ALL SELECT 'Pernambucanas Financiadora S/A Crédito, Fin. e Invest.', '43180355000112', '022' UNION ALL SELECT 'Policard Systems e Serviços Ltda.', '00904951000195', '023' UNION ALL SELECT 'Provar Negócios de Varejo Ltda.', '33098658000137', '024' UNION ALL SELECT 'Redecard S/A', '01425787000104', '025' UNION ALL SELECT 'Renner Adm. Cartões de Crédito Ltda.', '90055609000150', '026' UNION ALL SELECT 'RP Administração de Convênios Ltda.', '03007699000100', '027' UNION ALL SELECT 'Santinvest S/A Crédito, Financiamento e Investimentos', '00122327000136', '028' UNION ALL SELECT 'Sodexho Pass do Brasil Serviços e Comércio S/A', '69034668000156', '029' UNION ALL SELECT 'Sorocred Meios de Pagamentos Ltda.', '60114865000100', '030' UNION ALL SELECT 'Tecnologia Bancária S/A - TECBAN', '51427102000471', '031' UNION ALL SELECT 'Ticket Serviços S/A', '47866934000174', '032' UNION ALL SELECT 'Trivale Administração Ltda.', '00604122000197', '033' UNION ALL SELECT 'Unicard Banco Múltiplo S/A - TRICARD', '61071387000161', '034' UNION ALL SELECT 'Outros', '', '999') c WHERE NOT EXISTS (SELECT 1 FROM sat_cred_cartao)"},
    {M, 244, "ALTER TABLE sat_cred_cartao AUTO_INCREMENT=1"},
    // Instalment values keep exact cents: a plan's parts add up to the sale.
    {M, 245, "ALTER TABLE parcelamento MODIFY COLUMN parcela decimal(10,2) NOT NULL"},
    // A changed line sold by weight is recorded with its fraction (0.250 kg), not as 0.
    {M, 246,
     "ALTER TABLE alteracao MODIFY COLUMN quantOrg decimal(10,3) NOT NULL, MODIFY COLUMN quantFinal decimal(10,3) NOT NULL, MODIFY COLUMN saldo decimal(10,3) NOT NULL"},
    // Each finish of a sale carries a key made by its station, kept across its retries and
    // stored with the order: a try whose commit went through but whose answer was lost is
    // never written a second time (a table's batches too).
    {M, 247,
     "CREATE TABLE IF NOT EXISTS venda_chave (chave varchar(40) NOT NULL, id_pedido int(11) NOT NULL, comanda bigint(20) DEFAULT 0, PRIMARY KEY (chave), KEY id_pedido (id_pedido)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    // A city's streets by district and by name, read from the index alone: the customer
    // window lists a big city's first streets without sorting all of them.
    {M, 248,
     "ALTER TABLE log_logradouro ADD KEY loc_bairro_nome (loc_nu_sequencial, bai_nu_sequencial_ini, log_nome, cep, log_no, log_tipo_logradouro)"},
    {M, 249, "ALTER TABLE cepbr_endereco ADD KEY cidade_tipo_nome (id_cidade, tipo_logradouro, logradouro, id_bairro)"},
    // An outside order whose own amounts do not add up is stored with the reason, for the
    // cashier's eye in the online queue.
    {M, 250, "ALTER TABLE pedido_externo ADD COLUMN aviso varchar(255) NOT NULL DEFAULT ''"},
    // Per-day sums of the orders, kept by the database as orders are written, changed or
    // deleted: a year's reports and a month's order list totals read a few rows per day,
    // and each day's lowest and highest order number bound a period's orders on the
    // primary key. Days are whole UTC days; a period's partial days are read from the
    // orders. The groups are what the readers filter on: status, payment, the three users
    // (compared as stored; the readers' patterns apply the usual collation), the sign of
    // the address, the table (its people are read when the sums are); `nulos` marks which
    // of them were NULL.
    {M, 251,
     "CREATE TABLE IF NOT EXISTS resumo_pedidos_dia (dia int(11) NOT NULL, status int(11) NOT NULL, pagamento int(11) NOT NULL, user_caixa varchar(50) COLLATE utf8mb4_nopad_bin NOT NULL, user_entrada varchar(50) COLLATE utf8mb4_nopad_bin NOT NULL, user_entrega varchar(50) COLLATE utf8mb4_nopad_bin NOT NULL, endereco tinyint(4) NOT NULL, id_mesa int(11) NOT NULL, nulos tinyint(4) NOT NULL, pedidos int(11) NOT NULL DEFAULT 0, total decimal(16,2) NOT NULL DEFAULT 0.00, desconto decimal(16,2) NOT NULL DEFAULT 0.00, entrega decimal(16,2) NOT NULL DEFAULT 0.00, servico decimal(16,2) NOT NULL DEFAULT 0.00, couvert decimal(16,2) NOT NULL DEFAULT 0.00, ifoodvalor decimal(16,2) NOT NULL DEFAULT 0.00, primeiro int(11) NOT NULL, ultimo int(11) NOT NULL, PRIMARY KEY (dia, status, pagamento, user_caixa, user_entrada, user_entrega, endereco, id_mesa, nulos)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    {M, 252,
     "CREATE PROCEDURE IF NOT EXISTS resumo_pedido_soma(IN p_sinal int, IN p_id int, IN p_horario bigint, IN p_status int, IN p_pagamento int, IN p_caixa varchar(50), IN p_entrada varchar(50), IN p_entrega varchar(50), IN p_endereco int, IN p_mesa int, IN p_total decimal(10,2), IN p_desconto decimal(10,2), IN p_valorentrega decimal(10,2), IN p_servico decimal(10,2), IN p_couvert decimal(10,2), IN p_ifood decimal(10,2)) BEGIN IF p_horario IS NOT NULL THEN INSERT INTO resumo_pedidos_dia (dia, status, pagamento, user_caixa, user_entrada, user_entrega, endereco, id_mesa, nulos, pedidos, total, desconto, entrega, servico, couvert, ifoodvalor, primeiro, ultimo) VALUES (floor(p_horario / 86400), coalesce(p_status, 0), coalesce(p_pagamento, 0), coalesce(p_caixa, ''), coalesce(p_entrada, ''), coalesce(p_entrega, ''), coalesce(sign(p_endereco), 0), coalesce(p_mesa, 0), (p_status IS NULL) + 2 * (p_pagamento IS NULL) + 4 * (p_caixa IS NULL) + 8 * (p_entrada IS NULL) + 16 * (p_entrega IS NULL) + 32 * (p_endereco IS NULL) + 64 * (p_mesa IS NULL), p_sinal, p_sinal * coalesce(p_total, 0), p_sinal * coalesce(p_desconto, 0), p_sinal * coalesce(p_valorentrega, 0), p_sinal * coalesce(p_servico, 0), p_sinal * coalesce(p_couvert, 0), p_sinal * coalesce(p_ifood, 0), p_id, p_id) ON DUPLICATE KEY UPDATE pedidos = pedidos + VALUES(pedidos), total = total + VALUES(total), desconto = desconto + VALUES(desconto), entrega = entrega + VALUES(entrega), servico = servico + VALUES(servico), couvert = couvert + VALUES(couvert), ifoodvalor = ifoodvalor + VALUES(ifoodvalor), primeiro = least(primeiro, VALUES(primeiro)), ultimo = greatest(ultimo, VALUES(ultimo)); END IF; END"},
    {M, 253,
     "CREATE TRIGGER IF NOT EXISTS resumo_pedido_inclui AFTER INSERT ON pedido FOR EACH ROW CALL resumo_pedido_soma(1, NEW.id_pedido, NEW.horario, NEW.status, NEW.pagamento, NEW.user_caixa, NEW.user_entrada, NEW.user_entrega, NEW.id_endereco, NEW.id_mesa, NEW.total, NEW.desconto, NEW.entrega, NEW.servico, NEW.couvert, NEW.ifoodvalor)"},
    // A changed order leaves its old day and group and joins the new ones; the two rows are
    // taken in key order, so two stations moving orders both ways never wait in a circle.
    {M, 254,
     "CREATE TRIGGER IF NOT EXISTS resumo_pedido_altera AFTER UPDATE ON pedido FOR EACH ROW BEGIN IF NOT (OLD.id_pedido <=> NEW.id_pedido AND OLD.horario <=> NEW.horario AND OLD.status <=> NEW.status AND OLD.pagamento <=> NEW.pagamento AND binary OLD.user_caixa <=> binary NEW.user_caixa AND binary OLD.user_entrada <=> binary NEW.user_entrada AND binary OLD.user_entrega <=> binary NEW.user_entrega AND OLD.id_endereco <=> NEW.id_endereco AND OLD.id_mesa <=> NEW.id_mesa AND OLD.total <=> NEW.total AND OLD.desconto <=> NEW.desconto AND OLD.entrega <=> NEW.entrega AND OLD.servico <=> NEW.servico AND OLD.couvert <=> NEW.couvert AND OLD.ifoodvalor <=> NEW.ifoodvalor) THEN IF (floor(OLD.horario / 86400), coalesce(OLD.status, 0), coalesce(OLD.pagamento, 0), coalesce(OLD.id_mesa, 0)) <= (floor(NEW.horario / 86400), coalesce(NEW.status, 0), coalesce(NEW.pagamento, 0), coalesce(NEW.id_mesa, 0)) THEN CALL resumo_pedido_soma(-1, OLD.id_pedido, OLD.horario, OLD.status, OLD.pagamento, OLD.user_caixa, OLD.user_entrada, OLD.user_entrega, OLD.id_endereco, OLD.id_mesa, OLD.total, OLD.desconto, OLD.entrega, OLD.servico, OLD.couvert, OLD.ifoodvalor); CALL resumo_pedido_soma(1, NEW.id_pedido, NEW.horario, NEW.status, NEW.pagamento, NEW.user_caixa, NEW.user_entrada, NEW.user_entrega, NEW.id_endereco, NEW.id_mesa, NEW.total, NEW.desconto, NEW.entrega, NEW.servico, NEW.couvert, NEW.ifoodvalor); ELSE CALL resumo_pedido_soma(1, NEW.id_pedido, NEW.horario, NEW.status, NEW.pagamento, NEW.user_caixa, NEW.user_entrada, NEW.user_entrega, NEW.id_endereco, NEW.id_mesa, NEW.total, NEW.desconto, NEW.entrega, NEW.servico, NEW.couvert, NEW.ifoodvalor); CALL resumo_pedido_soma(-1, OLD.id_pedido, OLD.horario, OLD.status, OLD.pagamento, OLD.user_caixa, OLD.user_entrada, OLD.user_entrega, OLD.id_endereco, OLD.id_mesa, OLD.total, OLD.desconto, OLD.entrega, OLD.servico, OLD.couvert, OLD.ifoodvalor); END IF; END IF; END"},
    {M, 255,
     "CREATE TRIGGER IF NOT EXISTS resumo_pedido_apaga AFTER DELETE ON pedido FOR EACH ROW CALL resumo_pedido_soma(-1, OLD.id_pedido, OLD.horario, OLD.status, OLD.pagamento, OLD.user_caixa, OLD.user_entrada, OLD.user_entrega, OLD.id_endereco, OLD.id_mesa, OLD.total, OLD.desconto, OLD.entrega, OLD.servico, OLD.couvert, OLD.ifoodvalor)"},
    // The orders already stored, after the triggers so that none written meanwhile is left
    // outside a day's bounds.
    {M, 256,
     "INSERT INTO resumo_pedidos_dia (dia, status, pagamento, user_caixa, user_entrada, user_entrega, endereco, id_mesa, nulos, pedidos, total, desconto, entrega, servico, couvert, ifoodvalor, primeiro, ultimo) SELECT floor(horario / 86400), coalesce(status, 0), coalesce(pagamento, 0), convert(coalesce(user_caixa, '') using utf8mb4) COLLATE utf8mb4_nopad_bin, convert(coalesce(user_entrada, '') using utf8mb4) COLLATE utf8mb4_nopad_bin, convert(coalesce(user_entrega, '') using utf8mb4) COLLATE utf8mb4_nopad_bin, coalesce(sign(id_endereco), 0), coalesce(id_mesa, 0), (status IS NULL) + 2 * (pagamento IS NULL) + 4 * (user_caixa IS NULL) + 8 * (user_entrada IS NULL) + 16 * (user_entrega IS NULL) + 32 * (id_endereco IS NULL) + 64 * (id_mesa IS NULL), count(*), sum(coalesce(total, 0)), sum(coalesce(desconto, 0)), sum(coalesce(entrega, 0)), sum(coalesce(servico, 0)), sum(coalesce(couvert, 0)), sum(coalesce(ifoodvalor, 0)), min(id_pedido), max(id_pedido) FROM pedido WHERE horario IS NOT NULL GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ON DUPLICATE KEY UPDATE pedidos = pedidos + VALUES(pedidos), total = total + VALUES(total), desconto = desconto + VALUES(desconto), entrega = entrega + VALUES(entrega), servico = servico + VALUES(servico), couvert = couvert + VALUES(couvert), ifoodvalor = ifoodvalor + VALUES(ifoodvalor), primeiro = least(primeiro, VALUES(primeiro)), ultimo = greatest(ultimo, VALUES(ultimo))"},
    // The customer search finds its candidates in an n-gram index of names and phones (the
    // Mroonga engine) and keeps only those today's comparisons take. The database keeps the
    // index rows as customers are written; a row stays when its customer goes, and a
    // changed customer's row keeps the values before the change too, so that a write
    // rolled back never hides anyone (the index is outside transactions). Without the engine there is no index table and
    // the writes skip it.
    {M, 257,
     "CREATE PROCEDURE IF NOT EXISTS cliente_busca_grava(IN p_id int, IN p_nome varchar(100), IN p_fone varchar(30), IN p_celular varchar(30), IN p_nome_antes varchar(100), IN p_fone_antes varchar(30), IN p_celular_antes varchar(30)) BEGIN DECLARE CONTINUE HANDLER FOR 1146, 1286 BEGIN END; INSERT INTO cliente_busca (id_cliente, nome, fone, celular, nome_antes, fone_antes, celular_antes) VALUES (p_id, p_nome, p_fone, p_celular, p_nome_antes, p_fone_antes, p_celular_antes) ON DUPLICATE KEY UPDATE nome = VALUES(nome), fone = VALUES(fone), celular = VALUES(celular), nome_antes = VALUES(nome_antes), fone_antes = VALUES(fone_antes), celular_antes = VALUES(celular_antes); END"},
    {M, 258,
     "CREATE TRIGGER IF NOT EXISTS cliente_busca_inclui AFTER INSERT ON cliente FOR EACH ROW CALL cliente_busca_grava(NEW.id_cliente, NEW.nome, NEW.fone, NEW.celular, NULL, NULL, NULL)"},
    {M, 259,
     "CREATE TRIGGER IF NOT EXISTS cliente_busca_altera AFTER UPDATE ON cliente FOR EACH ROW BEGIN IF NOT (OLD.id_cliente <=> NEW.id_cliente AND binary OLD.nome <=> binary NEW.nome AND binary OLD.fone <=> binary NEW.fone AND binary OLD.celular <=> binary NEW.celular) THEN CALL cliente_busca_grava(NEW.id_cliente, NEW.nome, NEW.fone, NEW.celular, OLD.nome, OLD.fone, OLD.celular); END IF; END"},
    // A new shop's first day: the store row every window reads (fees by district, which
    // need no maps key; one receipt copy), cash and card as payment modes, and credit,
    // debit and PIX as the card brands a card payment picks. Only where nothing is set.
    {M, 260,
     "INSERT INTO loja (nome, config, numvias, valcouvert, ligacouvert) SELECT '', 4, 1, '0', 0 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM loja)"},
    // The store window never offered fewer than one copy; a 0 came from saving its unedited box.
    {M, 261, "UPDATE loja SET numvias=1 WHERE numvias IS NULL OR numvias < 1"},
    {M, 262,
     "INSERT INTO modo_pag (modo_pagamento, mask, ordem, ativo) SELECT * FROM (SELECT 'Dinheiro' AS modo_pagamento, 1 AS mask, 1 AS ordem, 1 AS ativo UNION ALL SELECT 'Cartão', 2, 2, 1) m WHERE NOT EXISTS (SELECT 1 FROM modo_pag)"},
    {M, 263, "ALTER TABLE modo_pag AUTO_INCREMENT=1"},
    {M, 264,
     "INSERT INTO bandeira_cartaocredito (nomebandeira, posicao, ativo, codigo, taxa) SELECT * FROM (SELECT 'Crédito' AS nomebandeira, 1 AS posicao, 1 AS ativo, 'CREDITO' AS codigo, 0 AS taxa UNION ALL SELECT 'Débito', 2, 1, 'DEBITO', 0 UNION ALL SELECT 'PIX', 3, 1, 'PIX', 0) b WHERE NOT EXISTS (SELECT 1 FROM bandeira_cartaocredito)"},
    {M, 265, "ALTER TABLE bandeira_cartaocredito AUTO_INCREMENT=1"},
    // Texts as they came, emoji included: the database, then every table still in latin1 or
    // 3-byte utf8, to 4-byte UTF-8 (the connection is set to it as it opens).
    {M, 266, "ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 267, "ALTER TABLE adiantamento CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 268, "ALTER TABLE alteracao CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 269, "ALTER TABLE atualizacao CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 270, "ALTER TABLE auditoria CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 271, "ALTER TABLE bloqueados CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 272, "ALTER TABLE calendario CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 273, "ALTER TABLE cashback CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 274, "ALTER TABLE clienteCash CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 275, "ALTER TABLE contaspagas CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 276, "ALTER TABLE cupom CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 277, "ALTER TABLE defmesa CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 278, "ALTER TABLE despesas CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 279, "ALTER TABLE diariaentregador CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 280, "ALTER TABLE entrada CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 281, "ALTER TABLE extracondo CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 282, "ALTER TABLE faixakm CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 283, "ALTER TABLE feriado CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 284, "ALTER TABLE ifood CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 285, "ALTER TABLE ifood_lojas CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 286, "ALTER TABLE itemdespesa CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 287, "ALTER TABLE judicial CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 288, "ALTER TABLE pagtoentregador CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 289, "ALTER TABLE parcelamento CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 290, "ALTER TABLE perc_venda CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 291, "ALTER TABLE promocao CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 292, "ALTER TABLE retirada CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 293, "ALTER TABLE salario CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 294, "ALTER TABLE servidores CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 295, "ALTER TABLE vale CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 296, "ALTER TABLE vorlandestino CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    {M, 297, "ALTER TABLE voucher CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"},
    // The last money columns in single precision: distance band fees, the condominiums'
    // extras and the item cost (a supplier's unit cost carries more than cents).
    {M, 298, "ALTER TABLE faixakm MODIFY COLUMN preco decimal(10,2) NOT NULL"},
    {M, 299, "ALTER TABLE extracondo MODIFY COLUMN extra decimal(10,2) NOT NULL"},
    {M, 300, "ALTER TABLE preco MODIFY COLUMN custo decimal(12,4) DEFAULT 0"},
    // An NCM typed with dots is kept as its eight digits, the form the tax table is keyed by.
    {M, 301, "UPDATE sat_item SET ncm = REGEXP_REPLACE(ncm, '[^0-9]', '') WHERE ncm REGEXP '[^0-9]'"},
    // A city's whole street list starts from its districts in name order (old edition) or
    // its streets in name order (new edition): the first page reads about a page of rows.
    {M, 302,
     "ALTER TABLE log_bairro DROP KEY loc_nu_sequencial, ADD KEY loc_nu_sequencial (loc_nu_sequencial, bai_no)"},
    {M, 303, "ALTER TABLE cepbr_endereco ADD KEY cidade_nome (id_cidade, logradouro)"},
    // Per-day sums of the payments (by mode and card brand) and of the order lines (by
    // catalogue entry, on the day of their order), kept by the database as
    // resumo_pedidos_dia is: a year's sales analysis reads a few rows per day. A line's
    // quantity is its fraction to twenty decimals; a day's highest price is looked up
    // again when the line that held it goes.
    {M, 304,
     "CREATE TABLE IF NOT EXISTS resumo_pagamentos_dia (dia int(11) NOT NULL, modopagto int(11) NOT NULL, id_bandeira int(11) NOT NULL, nulos tinyint(4) NOT NULL, pagamentos int(11) NOT NULL DEFAULT 0, valor decimal(16,2) NOT NULL DEFAULT 0.00, PRIMARY KEY (dia, modopagto, id_bandeira, nulos)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    {M, 305,
     "CREATE PROCEDURE IF NOT EXISTS resumo_pagamento_soma(IN p_sinal int, IN p_data int, IN p_modo int, IN p_bandeira int, IN p_valor decimal(10,2)) BEGIN IF p_data IS NOT NULL THEN INSERT INTO resumo_pagamentos_dia (dia, modopagto, id_bandeira, nulos, pagamentos, valor) VALUES (floor(p_data / 86400), coalesce(p_modo, 0), coalesce(p_bandeira, 0), (p_modo IS NULL) + 2 * (p_bandeira IS NULL), p_sinal, p_sinal * coalesce(p_valor, 0)) ON DUPLICATE KEY UPDATE pagamentos = pagamentos + VALUES(pagamentos), valor = valor + VALUES(valor); END IF; END"},
    {M, 306,
     "CREATE TRIGGER IF NOT EXISTS resumo_pagamento_inclui AFTER INSERT ON formapagto FOR EACH ROW CALL resumo_pagamento_soma(1, NEW.data, NEW.modopagto, NEW.id_bandeira, NEW.valor)"},
    {M, 307,
     "CREATE TRIGGER IF NOT EXISTS resumo_pagamento_altera AFTER UPDATE ON formapagto FOR EACH ROW BEGIN IF NOT (OLD.data <=> NEW.data AND OLD.modopagto <=> NEW.modopagto AND OLD.id_bandeira <=> NEW.id_bandeira AND OLD.valor <=> NEW.valor) THEN IF (floor(OLD.data / 86400), coalesce(OLD.modopagto, 0), coalesce(OLD.id_bandeira, 0)) <= (floor(NEW.data / 86400), coalesce(NEW.modopagto, 0), coalesce(NEW.id_bandeira, 0)) THEN CALL resumo_pagamento_soma(-1, OLD.data, OLD.modopagto, OLD.id_bandeira, OLD.valor); CALL resumo_pagamento_soma(1, NEW.data, NEW.modopagto, NEW.id_bandeira, NEW.valor); ELSE CALL resumo_pagamento_soma(1, NEW.data, NEW.modopagto, NEW.id_bandeira, NEW.valor); CALL resumo_pagamento_soma(-1, OLD.data, OLD.modopagto, OLD.id_bandeira, OLD.valor); END IF; END IF; END"},
    {M, 308,
     "CREATE TRIGGER IF NOT EXISTS resumo_pagamento_apaga AFTER DELETE ON formapagto FOR EACH ROW CALL resumo_pagamento_soma(-1, OLD.data, OLD.modopagto, OLD.id_bandeira, OLD.valor)"},
    {M, 309,
     "INSERT INTO resumo_pagamentos_dia (dia, modopagto, id_bandeira, nulos, pagamentos, valor) SELECT floor(data / 86400), coalesce(modopagto, 0), coalesce(id_bandeira, 0), (modopagto IS NULL) + 2 * (id_bandeira IS NULL), count(*), sum(coalesce(valor, 0)) FROM formapagto WHERE data IS NOT NULL GROUP BY 1, 2, 3, 4 ON DUPLICATE KEY UPDATE pagamentos = pagamentos + VALUES(pagamentos), valor = valor + VALUES(valor)"},
    {M, 310,
     "CREATE TABLE IF NOT EXISTS resumo_itens_dia (dia int(11) NOT NULL, id_cardapio int(11) NOT NULL, linhas int(11) NOT NULL DEFAULT 0, soma decimal(40,20) NOT NULL DEFAULT 0, resultado decimal(16,2) NOT NULL DEFAULT 0.00, preco decimal(10,2) DEFAULT NULL, PRIMARY KEY (dia, id_cardapio)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    // One line in or out of its order's day (a new line, the sale's common case, in one
    // statement of its own); an order's lines all move with it.
    {M, 311,
     "CREATE PROCEDURE IF NOT EXISTS resumo_itens_soma(IN p_sinal int, IN p_horario bigint, IN p_cardapio int, IN p_qtde double, IN p_fracao int, IN p_preco decimal(10,2), IN p_valor decimal(10,2)) BEGIN IF p_horario IS NOT NULL AND p_cardapio IS NOT NULL THEN INSERT INTO resumo_itens_dia (dia, id_cardapio, linhas, soma, resultado, preco) VALUES (floor(p_horario / 86400), p_cardapio, p_sinal, p_sinal * coalesce(cast(p_qtde / nullif(p_fracao, 0) as decimal(40,20)), 0), p_sinal * coalesce(p_valor, 0), if(p_sinal > 0, p_preco, NULL)) ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = if(p_sinal > 0, greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco)), if(p_preco IS NOT NULL AND p_preco >= preco, (SELECT max(d.preco) FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido WHERE d.id_cardapio = p_cardapio AND p.horario BETWEEN floor(p_horario / 86400) * 86400 AND floor(p_horario / 86400) * 86400 + 86399), preco)); END IF; END"},
    {M, 312,
     "CREATE PROCEDURE IF NOT EXISTS resumo_itens_pedido(IN p_sinal int, IN p_pedido int, IN p_horario bigint) BEGIN IF p_horario IS NOT NULL THEN INSERT INTO resumo_itens_dia (dia, id_cardapio, linhas, soma, resultado, preco) SELECT floor(p_horario / 86400), d.id_cardapio, p_sinal * count(*), p_sinal * coalesce(sum(cast(d.qtde / nullif(d.fracao, 0) as decimal(40,20))), 0), p_sinal * coalesce(sum(d.valorItem), 0), if(p_sinal > 0, max(d.preco), NULL) FROM pedido_detalhe d WHERE d.id_pedido = p_pedido AND d.id_cardapio IS NOT NULL GROUP BY d.id_cardapio ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = if(p_sinal > 0, greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco)), (SELECT max(x.preco) FROM pedido_detalhe x JOIN pedido y ON y.id_pedido = x.id_pedido WHERE x.id_cardapio = resumo_itens_dia.id_cardapio AND y.id_pedido <> p_pedido AND y.horario BETWEEN floor(p_horario / 86400) * 86400 AND floor(p_horario / 86400) * 86400 + 86399)); END IF; END"},
    {M, 313,
     "CREATE TRIGGER IF NOT EXISTS resumo_linha_inclui AFTER INSERT ON pedido_detalhe FOR EACH ROW INSERT INTO resumo_itens_dia (dia, id_cardapio, linhas, soma, resultado, preco) SELECT floor(p.horario / 86400), NEW.id_cardapio, 1, coalesce(cast(NEW.qtde / nullif(NEW.fracao, 0) as decimal(40,20)), 0), coalesce(NEW.valorItem, 0), NEW.preco FROM pedido p WHERE p.id_pedido = NEW.id_pedido AND p.horario IS NOT NULL AND NEW.id_cardapio IS NOT NULL ON DUPLICATE KEY UPDATE linhas = linhas + 1, soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco))"},
    {M, 314,
     "CREATE TRIGGER IF NOT EXISTS resumo_linha_altera AFTER UPDATE ON pedido_detalhe FOR EACH ROW BEGIN IF NOT (OLD.id_pedido <=> NEW.id_pedido AND OLD.id_cardapio <=> NEW.id_cardapio AND OLD.qtde <=> NEW.qtde AND OLD.fracao <=> NEW.fracao AND OLD.preco <=> NEW.preco AND OLD.valorItem <=> NEW.valorItem) THEN CALL resumo_itens_soma(1, (SELECT horario FROM pedido WHERE id_pedido = NEW.id_pedido), NEW.id_cardapio, NEW.qtde, NEW.fracao, NEW.preco, NEW.valorItem); CALL resumo_itens_soma(-1, (SELECT horario FROM pedido WHERE id_pedido = OLD.id_pedido), OLD.id_cardapio, OLD.qtde, OLD.fracao, OLD.preco, OLD.valorItem); END IF; END"},
    {M, 315,
     "CREATE TRIGGER IF NOT EXISTS resumo_linha_apaga AFTER DELETE ON pedido_detalhe FOR EACH ROW CALL resumo_itens_soma(-1, (SELECT horario FROM pedido WHERE id_pedido = OLD.id_pedido), OLD.id_cardapio, OLD.qtde, OLD.fracao, OLD.preco, OLD.valorItem)"},
    {M, 316,
     "CREATE TRIGGER IF NOT EXISTS resumo_itens_pedido_inclui AFTER INSERT ON pedido FOR EACH ROW CALL resumo_itens_pedido(1, NEW.id_pedido, NEW.horario)"},
    {M, 317,
     "CREATE TRIGGER IF NOT EXISTS resumo_itens_pedido_altera AFTER UPDATE ON pedido FOR EACH ROW BEGIN IF NOT (OLD.id_pedido <=> NEW.id_pedido AND floor(OLD.horario / 86400) <=> floor(NEW.horario / 86400)) THEN CALL resumo_itens_pedido(-1, OLD.id_pedido, OLD.horario); CALL resumo_itens_pedido(1, NEW.id_pedido, NEW.horario); END IF; END"},
    {M, 318,
     "CREATE TRIGGER IF NOT EXISTS resumo_itens_pedido_apaga AFTER DELETE ON pedido FOR EACH ROW CALL resumo_itens_pedido(-1, OLD.id_pedido, OLD.horario)"},
    {M, 319,
     "INSERT INTO resumo_itens_dia (dia, id_cardapio, linhas, soma, resultado, preco) SELECT floor(p.horario / 86400), d.id_cardapio, count(*), coalesce(sum(cast(d.qtde / nullif(d.fracao, 0) as decimal(40,20))), 0), coalesce(sum(d.valorItem), 0), max(d.preco) FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido WHERE p.horario IS NOT NULL AND d.id_cardapio IS NOT NULL GROUP BY 1, 2 ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco))"},
    // The order list's search finds its candidates in an n-gram index of each order's number,
    // note and outside id (the Mroonga engine), and among the orders of the customers and
    // addresses the text names; today's comparisons decide. The index rows are kept as
    // cliente_busca's are, the values before a change included.
    {M, 320, "ALTER TABLE pedido ADD KEY id_endereco (id_endereco)"},
    {M, 321,
     "CREATE PROCEDURE IF NOT EXISTS pedido_busca_grava(IN p_id int, IN p_obs text, IN p_corr varchar(200), IN p_obs_antes text, IN p_corr_antes varchar(200)) BEGIN DECLARE CONTINUE HANDLER FOR 1146, 1286 BEGIN END; INSERT INTO pedido_busca (id_pedido, numero, obsfinal, correlationid, obsfinal_antes, correlationid_antes) VALUES (p_id, p_id, p_obs, p_corr, p_obs_antes, p_corr_antes) ON DUPLICATE KEY UPDATE numero = VALUES(numero), obsfinal = VALUES(obsfinal), correlationid = VALUES(correlationid), obsfinal_antes = VALUES(obsfinal_antes), correlationid_antes = VALUES(correlationid_antes); END"},
    {M, 322,
     "CREATE TRIGGER IF NOT EXISTS pedido_busca_inclui AFTER INSERT ON pedido FOR EACH ROW CALL pedido_busca_grava(NEW.id_pedido, NEW.obsfinal, NEW.correlationid, NULL, NULL)"},
    {M, 323,
     "CREATE TRIGGER IF NOT EXISTS pedido_busca_altera AFTER UPDATE ON pedido FOR EACH ROW BEGIN IF NOT (OLD.id_pedido <=> NEW.id_pedido AND binary OLD.obsfinal <=> binary NEW.obsfinal AND binary OLD.correlationid <=> binary NEW.correlationid) THEN CALL pedido_busca_grava(NEW.id_pedido, NEW.obsfinal, NEW.correlationid, OLD.obsfinal, OLD.correlationid); END IF; END"},
    // A primary key for the tables that had none: a cluster node cannot replicate a delete
    // on such a table. A counter of its own, invisible, so that no statement of the
    // program sees another column.
    {M, 324,
     "ALTER TABLE cancelonline ADD id_cancelonline int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_cancelonline)"},
    {M, 325,
     "ALTER TABLE log_faixa_bairro ADD id_faixa_bairro int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_faixa_bairro)"},
    {M, 326,
     "ALTER TABLE log_faixa_localidade ADD id_faixa_localidade int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_faixa_localidade)"},
    {M, 327,
     "ALTER TABLE nickname ADD id_nickname int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_nickname)"},
    {M, 328,
     "ALTER TABLE relatorio_ingredientes ADD id_relatorio_ingrediente int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_relatorio_ingrediente)"},
    {M, 329,
     "ALTER TABLE sat_modpag ADD id_sat_modpag int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_sat_modpag)"},
    {M, 330,
     "ALTER TABLE sat_ncm ADD id_sat_ncm int(11) NOT NULL AUTO_INCREMENT INVISIBLE, ADD PRIMARY KEY (id_sat_ncm)"},
    // A bill's check under its order's lock writes this counter: on a cluster the check then
    // meets, at commit, a change of the order committed on another node.
    {M, 331, "ALTER TABLE pedido ADD versao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    // The day sums are kept per station (the session's @zq_estacao, which the program's
    // driver sets): two stations never write the same row, so on a cluster one never
    // refuses the other's unit over them. Readers sum every station's rows. A day's highest
    // price that goes with its line is looked up again on each station's row that held it.
    {M, 332,
     "ALTER TABLE resumo_pagamentos_dia ADD estacao varchar(64) COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '', DROP PRIMARY KEY, ADD PRIMARY KEY (dia, modopagto, id_bandeira, nulos, estacao)"},
    {M, 333,
     "ALTER TABLE resumo_pedidos_dia ADD estacao varchar(64) COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '', DROP PRIMARY KEY, ADD PRIMARY KEY (dia, status, pagamento, user_caixa, user_entrada, user_entrega, endereco, id_mesa, nulos, estacao)"},
    {M, 334,
     "ALTER TABLE resumo_itens_dia ADD estacao varchar(64) COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '', DROP PRIMARY KEY, ADD PRIMARY KEY (dia, id_cardapio, estacao)"},
    {M, 335,
     "CREATE OR REPLACE PROCEDURE resumo_pagamento_soma(IN p_sinal int, IN p_data int, IN p_modo int, IN p_bandeira int, IN p_valor decimal(10,2)) BEGIN IF p_data IS NOT NULL THEN INSERT INTO resumo_pagamentos_dia (dia, modopagto, id_bandeira, nulos, estacao, pagamentos, valor) VALUES (floor(p_data / 86400), coalesce(p_modo, 0), coalesce(p_bandeira, 0), (p_modo IS NULL) + 2 * (p_bandeira IS NULL), left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * coalesce(p_valor, 0)) ON DUPLICATE KEY UPDATE pagamentos = pagamentos + VALUES(pagamentos), valor = valor + VALUES(valor); END IF; END"},
    {M, 336,
     "CREATE OR REPLACE PROCEDURE resumo_pedido_soma(IN p_sinal int, IN p_id int, IN p_horario bigint, IN p_status int, IN p_pagamento int, IN p_caixa varchar(50), IN p_entrada varchar(50), IN p_entrega varchar(50), IN p_endereco int, IN p_mesa int, IN p_total decimal(10,2), IN p_desconto decimal(10,2), IN p_valorentrega decimal(10,2), IN p_servico decimal(10,2), IN p_couvert decimal(10,2), IN p_ifood decimal(10,2)) BEGIN IF p_horario IS NOT NULL THEN INSERT INTO resumo_pedidos_dia (dia, status, pagamento, user_caixa, user_entrada, user_entrega, endereco, id_mesa, nulos, estacao, pedidos, total, desconto, entrega, servico, couvert, ifoodvalor, primeiro, ultimo) VALUES (floor(p_horario / 86400), coalesce(p_status, 0), coalesce(p_pagamento, 0), coalesce(p_caixa, ''), coalesce(p_entrada, ''), coalesce(p_entrega, ''), coalesce(sign(p_endereco), 0), coalesce(p_mesa, 0), (p_status IS NULL) + 2 * (p_pagamento IS NULL) + 4 * (p_caixa IS NULL) + 8 * (p_entrada IS NULL) + 16 * (p_entrega IS NULL) + 32 * (p_endereco IS NULL) + 64 * (p_mesa IS NULL), left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * coalesce(p_total, 0), p_sinal * coalesce(p_desconto, 0), p_sinal * coalesce(p_valorentrega, 0), p_sinal * coalesce(p_servico, 0), p_sinal * coalesce(p_couvert, 0), p_sinal * coalesce(p_ifood, 0), p_id, p_id) ON DUPLICATE KEY UPDATE pedidos = pedidos + VALUES(pedidos), total = total + VALUES(total), desconto = desconto + VALUES(desconto), entrega = entrega + VALUES(entrega), servico = servico + VALUES(servico), couvert = couvert + VALUES(couvert), ifoodvalor = ifoodvalor + VALUES(ifoodvalor), primeiro = least(primeiro, VALUES(primeiro)), ultimo = greatest(ultimo, VALUES(ultimo)); END IF; END"},
    {M, 337,
     "CREATE OR REPLACE PROCEDURE resumo_itens_soma(IN p_sinal int, IN p_horario bigint, IN p_cardapio int, IN p_qtde double, IN p_fracao int, IN p_preco decimal(10,2), IN p_valor decimal(10,2)) BEGIN IF p_horario IS NOT NULL AND p_cardapio IS NOT NULL THEN INSERT INTO resumo_itens_dia (dia, id_cardapio, estacao, linhas, soma, resultado, preco) VALUES (floor(p_horario / 86400), p_cardapio, left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * coalesce(cast(p_qtde / nullif(p_fracao, 0) as decimal(40,20)), 0), p_sinal * coalesce(p_valor, 0), if(p_sinal > 0, p_preco, NULL)) ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = if(p_sinal > 0, greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco)), preco); IF p_sinal < 0 AND p_preco >= (SELECT max(preco) FROM resumo_itens_dia WHERE dia = floor(p_horario / 86400) AND id_cardapio = p_cardapio) THEN UPDATE resumo_itens_dia r JOIN (SELECT max(d.preco) AS m FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido WHERE d.id_cardapio = p_cardapio AND p.horario BETWEEN floor(p_horario / 86400) * 86400 AND floor(p_horario / 86400) * 86400 + 86399) x SET r.preco = x.m WHERE r.dia = floor(p_horario / 86400) AND r.id_cardapio = p_cardapio AND r.preco IS NOT NULL AND (x.m IS NULL OR r.preco > x.m); END IF; END IF; END"},
    {M, 338,
     "CREATE OR REPLACE PROCEDURE resumo_itens_pedido(IN p_sinal int, IN p_pedido int, IN p_horario bigint) BEGIN IF p_horario IS NOT NULL THEN INSERT INTO resumo_itens_dia (dia, id_cardapio, estacao, linhas, soma, resultado, preco) SELECT floor(p_horario / 86400), d.id_cardapio, left(coalesce(@zq_estacao, ''), 64), p_sinal * count(*), p_sinal * coalesce(sum(cast(d.qtde / nullif(d.fracao, 0) as decimal(40,20))), 0), p_sinal * coalesce(sum(d.valorItem), 0), if(p_sinal > 0, max(d.preco), NULL) FROM pedido_detalhe d WHERE d.id_pedido = p_pedido AND d.id_cardapio IS NOT NULL GROUP BY d.id_cardapio ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = if(p_sinal > 0, greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco)), preco); IF p_sinal < 0 THEN UPDATE resumo_itens_dia r JOIN (SELECT d.id_cardapio, (SELECT max(x.preco) FROM pedido_detalhe x JOIN pedido y ON y.id_pedido = x.id_pedido WHERE x.id_cardapio = d.id_cardapio AND y.id_pedido <> p_pedido AND y.horario BETWEEN floor(p_horario / 86400) * 86400 AND floor(p_horario / 86400) * 86400 + 86399) AS m FROM pedido_detalhe d WHERE d.id_pedido = p_pedido AND d.id_cardapio IS NOT NULL GROUP BY d.id_cardapio) o ON o.id_cardapio = r.id_cardapio SET r.preco = o.m WHERE r.dia = floor(p_horario / 86400) AND r.preco IS NOT NULL AND (o.m IS NULL OR r.preco > o.m); END IF; END IF; END"},
    {M, 339,
     "CREATE OR REPLACE TRIGGER resumo_linha_inclui AFTER INSERT ON pedido_detalhe FOR EACH ROW INSERT INTO resumo_itens_dia (dia, id_cardapio, estacao, linhas, soma, resultado, preco) SELECT floor(p.horario / 86400), NEW.id_cardapio, left(coalesce(@zq_estacao, ''), 64), 1, coalesce(cast(NEW.qtde / nullif(NEW.fracao, 0) as decimal(40,20)), 0), coalesce(NEW.valorItem, 0), NEW.preco FROM pedido p WHERE p.id_pedido = NEW.id_pedido AND p.horario IS NOT NULL AND NEW.id_cardapio IS NOT NULL ON DUPLICATE KEY UPDATE linhas = linhas + 1, soma = soma + VALUES(soma), resultado = resultado + VALUES(resultado), preco = greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco))"},
    // Postal keys drawn by the inserts themselves: two stations never take the same key,
    // and on a cluster each node draws from a series of its own. A key 0 stays as it is.
    {M, 340,
     "SET STATEMENT sql_mode='NO_AUTO_VALUE_ON_ZERO' FOR ALTER TABLE log_localidade MODIFY loc_nu_sequencial int(11) NOT NULL AUTO_INCREMENT"},
    {M, 341,
     "SET STATEMENT sql_mode='NO_AUTO_VALUE_ON_ZERO' FOR ALTER TABLE log_bairro MODIFY bai_nu_sequencial int(11) NOT NULL AUTO_INCREMENT"},
    {M, 342,
     "SET STATEMENT sql_mode='NO_AUTO_VALUE_ON_ZERO' FOR ALTER TABLE log_logradouro MODIFY log_nu_sequencial int(11) NOT NULL AUTO_INCREMENT"},
    {M, 343,
     "SET STATEMENT sql_mode='NO_AUTO_VALUE_ON_ZERO' FOR ALTER TABLE cepbr_cidade MODIFY id_cidade int(11) NOT NULL AUTO_INCREMENT"},
    {M, 344,
     "SET STATEMENT sql_mode='NO_AUTO_VALUE_ON_ZERO' FOR ALTER TABLE cepbr_bairro MODIFY id_bairro int(11) NOT NULL AUTO_INCREMENT"},
    // A check about a user (a rider's pay, a member's advances) holds the user's row by
    // writing this counter: on a cluster the second of two such units meets the first at
    // its commit.
    {M, 345, "ALTER TABLE usuario ADD versao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    // The statuses of platform orders kept until the platform takes them: one row per
    // order and status, taken for a try by setting when it may be tried next.
    {M, 346,
     "CREATE TABLE IF NOT EXISTS status_plataforma (id int(11) NOT NULL AUTO_INCREMENT, id_pedido int(11) NOT NULL DEFAULT 0, correlationid varchar(200) NOT NULL, status int(11) NOT NULL, info_final text DEFAULT NULL, criado bigint(20) NOT NULL DEFAULT 0, tentativas int(11) NOT NULL DEFAULT 0, proxima bigint(20) NOT NULL DEFAULT 0, PRIMARY KEY (id), UNIQUE KEY pedido_status (correlationid, status), KEY proxima (proxima)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    // The SAT session of a coupon being issued, written before the device is called, so
    // that after a lost answer the device is asked about it before issuing again.
    {M, 347,
     "CREATE TABLE IF NOT EXISTS sat_sessao (id_pedido int(11) NOT NULL, hostname varchar(100) NOT NULL DEFAULT '', sessao int(11) NOT NULL, horario bigint(20) NOT NULL DEFAULT 0, PRIMARY KEY (id_pedido)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    // A new shop waits 40 minutes for a delivery and 20 at the counter (the buttons "Delivery"
    // and "Balcão" on the sales window's "Painel de Controle" change them); a shop that set its own keeps it.
    {M, 348, "INSERT IGNORE INTO config (tag, valor) VALUES (1, '40'), (4, '20')"},
    // A new food shop prints and shows the size of each item on the customer's ticket, the
    // kitchen tickets and the kitchen screen (options of "Loja" › "Regras" › "Impressora").
    {M, 349,
     "UPDATE loja SET config = config | 264 WHERE nome = '' AND NOT EXISTS (SELECT 1 FROM pedido) AND NOT EXISTS (SELECT 1 FROM config WHERE tag = 10 AND valor = '1')"},
    // The items-sold report values a line as the sale stored it (the flavours of a pizza add
    // up to its price); a line stored without a value (an online order's) as before.
    {M, 350, "DROP PROCEDURE IF EXISTS relatorio_vendas_linhas"},
    {M, 351,
     "CREATE PROCEDURE IF NOT EXISTS relatorio_vendas_linhas(IN p_pedido int, IN p_linha int) BEGIN INSERT INTO relatorio_itens (horaitem, id_preco, qtde, preco, id_pedidodetalhe) SELECT if(d.hora > 0, d.hora, p.horario), c.id_preco, d.qtde / if(d.fracao > 0, d.fracao, 1), if(d.valorItem <> 0, d.valorItem, round(d.preco * d.qtde / if(d.fracao > 0, d.fracao, 1), 2)), d.id_pedidodetalhe FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido JOIN cardapio c ON c.id_cardapio = d.id_cardapio WHERE d.id_pedido = p_pedido AND (p_linha = 0 OR d.id_pedidodetalhe = p_linha) AND coalesce(p.status, 0) NOT IN (32, 32384); INSERT INTO relatorio_ingredientes (hora, id_consumivel, qtde_item, preco, id_pedidodetalhe) SELECT if(d.hora > 0, d.hora, p.horario), q.id_consumivel, q.quant * d.qtde / if(d.fracao > 0, d.fracao, 1), round(q.quant * d.qtde / if(d.fracao > 0, d.fracao, 1) * if(k.embalagem > 0, i.preco / k.embalagem, 0), 4), d.id_pedidodetalhe FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido JOIN cardapio c ON c.id_cardapio = d.id_cardapio JOIN relacaoconsumiveis r ON r.id_preco = c.id_preco JOIN quant_ingrediente q ON q.id_quantingr = r.id_quantingr JOIN consumivel k ON k.id_consumivel = q.id_consumivel JOIN preco i ON i.id_preco = k.id_precoitem WHERE d.id_pedido = p_pedido AND (p_linha = 0 OR d.id_pedidodetalhe = p_linha) AND coalesce(p.status, 0) NOT IN (32, 32384); END"},
    // A food shop that has sold nothing yet sends its kitchen the preparation tickets: the
    // first copy is the customer's ticket, the second the preparation tickets. A shop that
    // already sells keeps the copies it chose.
    {M, 352,
     "UPDATE loja SET numvias=2 WHERE numvias=1 AND NOT EXISTS (SELECT 1 FROM pedido) AND NOT EXISTS (SELECT 1 FROM config WHERE tag=10 AND valor NOT IN ('', '0'))"},
    // The keys of the writes a person can press again other than a sale (a withdrawal, an
    // advance, a customer, an old account, a bill, a shift's signature...): stored with the
    // write, so that a try whose answer was lost is never written a second time.
    {M, 353,
     "CREATE TABLE IF NOT EXISTS gravacao_chave (chave varchar(40) NOT NULL, tipo varchar(30) NOT NULL, id_registro int(11) NOT NULL DEFAULT 0, momento bigint(20) NOT NULL DEFAULT 0, PRIMARY KEY (chave)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    // A payment reads its cashier's shift rows under a shared lock, so that a signature and a
    // sale's payment take turns: by the cashier, not the whole table.
    {M, 354, "ALTER TABLE fechamentocaixa ADD KEY usuario_gerente (id_usuario, id_gerente)"},
    // Per-hour sums of the payments by mode, kept as the day sums are: the daily results of
    // a year read the whole hours from them (a local day starts on a whole hour) and the
    // partial hours at both ends from the payments. The existing payments are summed in
    // batches of 100,000, each committed on its own.
    {M, 355,
     "CREATE TABLE IF NOT EXISTS resumo_pagamentos_hora (hora int(11) NOT NULL, modopagto int(11) NOT NULL, nulos tinyint(4) NOT NULL, estacao varchar(64) COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '', pagamentos int(11) NOT NULL DEFAULT 0, valor decimal(16,2) NOT NULL DEFAULT 0.00, PRIMARY KEY (hora, modopagto, nulos, estacao)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    {M, 356,
     "CREATE OR REPLACE PROCEDURE resumo_pagamento_soma(IN p_sinal int, IN p_data int, IN p_modo int, IN p_bandeira int, IN p_valor decimal(10,2)) BEGIN IF p_data IS NOT NULL THEN INSERT INTO resumo_pagamentos_dia (dia, modopagto, id_bandeira, nulos, estacao, pagamentos, valor) VALUES (floor(p_data / 86400), coalesce(p_modo, 0), coalesce(p_bandeira, 0), (p_modo IS NULL) + 2 * (p_bandeira IS NULL), left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * coalesce(p_valor, 0)) ON DUPLICATE KEY UPDATE pagamentos = pagamentos + VALUES(pagamentos), valor = valor + VALUES(valor); INSERT INTO resumo_pagamentos_hora (hora, modopagto, nulos, estacao, pagamentos, valor) VALUES (floor(p_data / 3600), coalesce(p_modo, 0), p_modo IS NULL, left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * coalesce(p_valor, 0)) ON DUPLICATE KEY UPDATE pagamentos = pagamentos + VALUES(pagamentos), valor = valor + VALUES(valor); END IF; END"},
    {M, 357,
     "CREATE PROCEDURE IF NOT EXISTS resumo_pagamentos_hora_preenche() BEGIN DECLARE v_de int DEFAULT 0; DECLARE v_ate int; SELECT coalesce(max(id_formapagto), 0) INTO v_ate FROM formapagto; WHILE v_de <= v_ate DO INSERT INTO resumo_pagamentos_hora (hora, modopagto, nulos, estacao, pagamentos, valor) SELECT floor(data / 3600), coalesce(modopagto, 0), modopagto IS NULL, '', count(*), sum(coalesce(valor, 0)) FROM formapagto WHERE id_formapagto BETWEEN v_de AND v_de + 99999 AND data IS NOT NULL GROUP BY 1, 2, 3 ON DUPLICATE KEY UPDATE pagamentos = pagamentos + VALUES(pagamentos), valor = valor + VALUES(valor); SET v_de = v_de + 100000; END WHILE; END"},
    {M, 358, "CALL resumo_pagamentos_hora_preenche()"},
    {M, 359, "DROP PROCEDURE IF EXISTS resumo_pagamentos_hora_preenche"},
    // Per-day sums of the lines sold (a price above zero) by catalogue entry, on the day of
    // the line itself, kept by the database: the sales of the last twelve months read the
    // whole days from them and the first day's lines themselves. Quantities and values are
    // summed as the report sums them (in double precision), with how many of each were not
    // NULL; a day's highest price is looked up again on every station's row that held it
    // when its line goes. The existing lines are summed in batches.
    {M, 360,
     "CREATE TABLE IF NOT EXISTS resumo_vendas_dia (dia int(11) NOT NULL, id_cardapio int(11) NOT NULL, estacao varchar(64) COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '', linhas int(11) NOT NULL DEFAULT 0, qtdes int(11) NOT NULL DEFAULT 0, qtde double NOT NULL DEFAULT 0, totais int(11) NOT NULL DEFAULT 0, total double NOT NULL DEFAULT 0, preco decimal(10,2) DEFAULT NULL, PRIMARY KEY (dia, id_cardapio, estacao)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    {M, 361,
     "CREATE PROCEDURE IF NOT EXISTS resumo_vendas_soma(IN p_sinal int, IN p_hora bigint, IN p_cardapio int, IN p_qtde double, IN p_fracao int, IN p_preco decimal(10,2), IN p_valor decimal(10,2)) BEGIN IF p_hora IS NOT NULL AND p_cardapio IS NOT NULL AND p_preco > 0 THEN INSERT INTO resumo_vendas_dia (dia, id_cardapio, estacao, linhas, qtdes, qtde, totais, total, preco) VALUES (floor(p_hora / 86400), p_cardapio, left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * (p_qtde IS NOT NULL), p_sinal * coalesce(p_qtde / if(p_fracao > 0, p_fracao, 1), 0), p_sinal * (if(p_valor <> 0, p_valor, p_preco * p_qtde / if(p_fracao > 0, p_fracao, 1)) IS NOT NULL), p_sinal * coalesce(if(p_valor <> 0, p_valor, p_preco * p_qtde / if(p_fracao > 0, p_fracao, 1)), 0), if(p_sinal > 0, p_preco, NULL)) ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), qtdes = qtdes + VALUES(qtdes), qtde = qtde + VALUES(qtde), totais = totais + VALUES(totais), total = total + VALUES(total), preco = if(p_sinal > 0, greatest(coalesce(preco, VALUES(preco)), VALUES(preco)), preco); IF p_sinal < 0 AND p_preco >= (SELECT max(preco) FROM resumo_vendas_dia WHERE dia = floor(p_hora / 86400) AND id_cardapio = p_cardapio) THEN UPDATE resumo_vendas_dia r JOIN (SELECT max(d.preco) AS m FROM pedido_detalhe d WHERE d.id_cardapio = p_cardapio AND d.preco > 0 AND d.hora BETWEEN floor(p_hora / 86400) * 86400 AND floor(p_hora / 86400) * 86400 + 86399) x SET r.preco = x.m WHERE r.dia = floor(p_hora / 86400) AND r.id_cardapio = p_cardapio AND r.preco IS NOT NULL AND (x.m IS NULL OR r.preco > x.m); END IF; END IF; END"},
    {M, 362,
     "CREATE TRIGGER IF NOT EXISTS resumo_vendas_inclui AFTER INSERT ON pedido_detalhe FOR EACH ROW INSERT INTO resumo_vendas_dia (dia, id_cardapio, estacao, linhas, qtdes, qtde, totais, total, preco) SELECT floor(NEW.hora / 86400), NEW.id_cardapio, left(coalesce(@zq_estacao, ''), 64), 1, NEW.qtde IS NOT NULL, coalesce(NEW.qtde / if(NEW.fracao > 0, NEW.fracao, 1), 0), if(NEW.valorItem <> 0, NEW.valorItem, NEW.preco * NEW.qtde / if(NEW.fracao > 0, NEW.fracao, 1)) IS NOT NULL, coalesce(if(NEW.valorItem <> 0, NEW.valorItem, NEW.preco * NEW.qtde / if(NEW.fracao > 0, NEW.fracao, 1)), 0), NEW.preco FROM dual WHERE NEW.preco > 0 AND NEW.hora IS NOT NULL AND NEW.id_cardapio IS NOT NULL ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), qtdes = qtdes + VALUES(qtdes), qtde = qtde + VALUES(qtde), totais = totais + VALUES(totais), total = total + VALUES(total), preco = greatest(coalesce(preco, VALUES(preco)), VALUES(preco))"},
    {M, 363,
     "CREATE TRIGGER IF NOT EXISTS resumo_vendas_altera AFTER UPDATE ON pedido_detalhe FOR EACH ROW BEGIN IF NOT (OLD.hora <=> NEW.hora AND OLD.id_cardapio <=> NEW.id_cardapio AND OLD.qtde <=> NEW.qtde AND OLD.fracao <=> NEW.fracao AND OLD.preco <=> NEW.preco AND OLD.valorItem <=> NEW.valorItem) THEN CALL resumo_vendas_soma(1, NEW.hora, NEW.id_cardapio, NEW.qtde, NEW.fracao, NEW.preco, NEW.valorItem); CALL resumo_vendas_soma(-1, OLD.hora, OLD.id_cardapio, OLD.qtde, OLD.fracao, OLD.preco, OLD.valorItem); END IF; END"},
    {M, 364,
     "CREATE TRIGGER IF NOT EXISTS resumo_vendas_apaga AFTER DELETE ON pedido_detalhe FOR EACH ROW CALL resumo_vendas_soma(-1, OLD.hora, OLD.id_cardapio, OLD.qtde, OLD.fracao, OLD.preco, OLD.valorItem)"},
    {M, 365,
     "CREATE PROCEDURE IF NOT EXISTS resumo_vendas_dia_preenche() BEGIN DECLARE v_de int DEFAULT 0; DECLARE v_ate int; SELECT coalesce(max(id_pedidodetalhe), 0) INTO v_ate FROM pedido_detalhe; WHILE v_de <= v_ate DO INSERT INTO resumo_vendas_dia (dia, id_cardapio, estacao, linhas, qtdes, qtde, totais, total, preco) SELECT floor(hora / 86400), id_cardapio, '', count(*), count(qtde), coalesce(sum(qtde / if(fracao > 0, fracao, 1)), 0), count(if(valorItem <> 0, valorItem, preco * qtde / if(fracao > 0, fracao, 1))), coalesce(sum(if(valorItem <> 0, valorItem, preco * qtde / if(fracao > 0, fracao, 1))), 0), max(preco) FROM pedido_detalhe WHERE id_pedidodetalhe BETWEEN v_de AND v_de + 99999 AND preco > 0 AND hora IS NOT NULL AND id_cardapio IS NOT NULL GROUP BY 1, 2 ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), qtdes = qtdes + VALUES(qtdes), qtde = qtde + VALUES(qtde), totais = totais + VALUES(totais), total = total + VALUES(total), preco = greatest(coalesce(preco, VALUES(preco)), coalesce(VALUES(preco), preco)); SET v_de = v_de + 100000; END WHILE; END"},
    {M, 366, "CALL resumo_vendas_dia_preenche()"},
    {M, 367, "DROP PROCEDURE IF EXISTS resumo_vendas_dia_preenche"},
    // The customer search finds its candidates by the words of names: each customer's words
    // (the name split at its spaces; a word typed holds no space, so it lies inside one of
    // them) and, for the words known, each of their endings, so that a word typed is found
    // inside any known word by the start of an ending. Kept by the database as customers are
    // written, in the customers' own transactions; a word stays known once seen. The customers
    // already stored are read in batches of 50,000.
    {M, 368,
     "CREATE TABLE IF NOT EXISTS cliente_palavra (palavra varchar(100) NOT NULL, id_cliente int(11) NOT NULL, PRIMARY KEY (palavra, id_cliente)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"},
    {M, 369,
     "CREATE TABLE IF NOT EXISTS cliente_sufixo (sufixo varchar(100) NOT NULL, palavra varchar(100) NOT NULL, PRIMARY KEY (sufixo, palavra)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"},
    {M, 370,
     "CREATE PROCEDURE IF NOT EXISTS cliente_palavras(IN p_sinal int, IN p_id int, IN p_nome varchar(100)) BEGIN DECLARE v_resto varchar(100) DEFAULT coalesce(p_nome, ''); DECLARE v_palavra varchar(100); DECLARE v_i int; WHILE char_length(v_resto) > 0 DO SET v_palavra = substring_index(v_resto, ' ', 1); SET v_resto = substring(v_resto, char_length(v_palavra) + 2); IF char_length(v_palavra) > 0 THEN IF p_sinal > 0 THEN INSERT IGNORE INTO cliente_palavra (palavra, id_cliente) VALUES (v_palavra, p_id); IF NOT EXISTS (SELECT 1 FROM cliente_sufixo WHERE sufixo = v_palavra AND palavra = v_palavra) THEN SET v_i = 1; WHILE v_i <= char_length(v_palavra) DO INSERT IGNORE INTO cliente_sufixo (sufixo, palavra) VALUES (substring(v_palavra, v_i), v_palavra); SET v_i = v_i + 1; END WHILE; END IF; ELSE DELETE FROM cliente_palavra WHERE palavra = v_palavra AND id_cliente = p_id; END IF; END IF; END WHILE; END"},
    {M, 371,
     "CREATE TRIGGER IF NOT EXISTS cliente_palavras_inclui AFTER INSERT ON cliente FOR EACH ROW CALL cliente_palavras(1, NEW.id_cliente, NEW.nome)"},
    {M, 372,
     "CREATE TRIGGER IF NOT EXISTS cliente_palavras_altera AFTER UPDATE ON cliente FOR EACH ROW BEGIN IF NOT (OLD.id_cliente <=> NEW.id_cliente AND binary OLD.nome <=> binary NEW.nome) THEN CALL cliente_palavras(-1, OLD.id_cliente, OLD.nome); CALL cliente_palavras(1, NEW.id_cliente, NEW.nome); END IF; END"},
    {M, 373,
     "CREATE TRIGGER IF NOT EXISTS cliente_palavras_apaga AFTER DELETE ON cliente FOR EACH ROW CALL cliente_palavras(-1, OLD.id_cliente, OLD.nome)"},
    {M, 374,
     "CREATE PROCEDURE IF NOT EXISTS cliente_palavras_preenche() BEGIN DECLARE v_de int DEFAULT 0; DECLARE v_ate int; SELECT coalesce(max(id_cliente), 0) INTO v_ate FROM cliente; WHILE v_de <= v_ate DO INSERT IGNORE INTO cliente_palavra (palavra, id_cliente) WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT substring_index(substring_index(c.nome, ' ', n.i), ' ', -1), c.id_cliente FROM cliente c JOIN n ON n.i <= 1 + char_length(c.nome) - char_length(replace(c.nome, ' ', '')) WHERE c.id_cliente BETWEEN v_de AND v_de + 49999 AND char_length(substring_index(substring_index(c.nome, ' ', n.i), ' ', -1)) > 0; SET v_de = v_de + 50000; END WHILE; INSERT IGNORE INTO cliente_sufixo (sufixo, palavra) WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT substring(p.palavra, n.i), p.palavra FROM (SELECT DISTINCT palavra FROM cliente_palavra) p JOIN n ON n.i <= char_length(p.palavra); END"},
    {M, 375, "CALL cliente_palavras_preenche()"},
    {M, 376, "DROP PROCEDURE IF EXISTS cliente_palavras_preenche"},
    // A text without letters may be in the phones: every customer's two phones, 128 customers
    // to a row (each a line of id, phone and mobile), read whole in a few thousand rows for
    // the rows that hold the text; the customers of those rows are then compared. Kept by the
    // database as customers are written, each station adding to rows of its own.
    {M, 377,
     "CREATE TABLE IF NOT EXISTS cliente_fones (bloco int(11) NOT NULL, estacao varchar(64) COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '', fones mediumblob NOT NULL, PRIMARY KEY (bloco, estacao)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
    {M, 378,
     "CREATE TRIGGER IF NOT EXISTS cliente_fones_inclui AFTER INSERT ON cliente FOR EACH ROW INSERT INTO cliente_fones (bloco, estacao, fones) VALUES (NEW.id_cliente div 128, left(coalesce(@zq_estacao, ''), 64), concat(char(10), NEW.id_cliente, char(9), coalesce(NEW.fone, ''), char(9), coalesce(NEW.celular, ''), char(10))) ON DUPLICATE KEY UPDATE fones = concat(fones, VALUES(fones))"},
    {M, 379,
     "CREATE TRIGGER IF NOT EXISTS cliente_fones_altera AFTER UPDATE ON cliente FOR EACH ROW BEGIN IF NOT (OLD.id_cliente <=> NEW.id_cliente AND binary OLD.fone <=> binary NEW.fone AND binary OLD.celular <=> binary NEW.celular) THEN UPDATE cliente_fones SET fones = replace(fones, concat(char(10), OLD.id_cliente, char(9), coalesce(OLD.fone, ''), char(9), coalesce(OLD.celular, ''), char(10)), '') WHERE bloco = OLD.id_cliente div 128; INSERT INTO cliente_fones (bloco, estacao, fones) VALUES (NEW.id_cliente div 128, left(coalesce(@zq_estacao, ''), 64), concat(char(10), NEW.id_cliente, char(9), coalesce(NEW.fone, ''), char(9), coalesce(NEW.celular, ''), char(10))) ON DUPLICATE KEY UPDATE fones = concat(fones, VALUES(fones)); END IF; END"},
    {M, 380,
     "CREATE TRIGGER IF NOT EXISTS cliente_fones_apaga AFTER DELETE ON cliente FOR EACH ROW UPDATE cliente_fones SET fones = replace(fones, concat(char(10), OLD.id_cliente, char(9), coalesce(OLD.fone, ''), char(9), coalesce(OLD.celular, ''), char(10)), '') WHERE bloco = OLD.id_cliente div 128"},
    {M, 381,
     "CREATE PROCEDURE IF NOT EXISTS cliente_fones_preenche() BEGIN DECLARE v_de int DEFAULT 0; DECLARE v_ate int; SET SESSION group_concat_max_len = 16777216; SELECT coalesce(max(id_cliente), 0) INTO v_ate FROM cliente; WHILE v_de <= v_ate DO INSERT INTO cliente_fones (bloco, estacao, fones) SELECT c.id_cliente div 128, '', group_concat(concat(char(10), c.id_cliente, char(9), coalesce(c.fone, ''), char(9), coalesce(c.celular, ''), char(10)) ORDER BY c.id_cliente SEPARATOR '') FROM cliente c WHERE c.id_cliente BETWEEN v_de AND v_de + 127999 GROUP BY 1 ON DUPLICATE KEY UPDATE fones = concat(fones, VALUES(fones)); SET v_de = v_de + 128000; END WHILE; END"},
    {M, 382, "CALL cliente_fones_preenche()"},
    {M, 383, "DROP PROCEDURE IF EXISTS cliente_fones_preenche"},
    // The n-gram index of names and phones (the Mroonga engine) gives way to the words above.
    {M, 384, "DROP TRIGGER IF EXISTS cliente_busca_inclui"},
    {M, 385, "DROP TRIGGER IF EXISTS cliente_busca_altera"},
    {M, 386, "DROP PROCEDURE IF EXISTS cliente_busca_grava"},
    {M, 387, "DROP TABLE IF EXISTS cliente_busca"},
    // A food shop that has sold nothing yet and never chose "Controle Cozinha" sends its
    // orders to the kitchen screen. A shop that already sells keeps its way.
    {M, 388,
     "INSERT IGNORE INTO config (tag, valor) SELECT 6, '1' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM pedido) AND NOT EXISTS (SELECT 1 FROM config WHERE tag=10 AND valor NOT IN ('', '0'))"},
    // Passwords are stored as Argon2id texts ("$argon2id$v=19$m=...$salt$hash", about 100
    // characters); the previous version's MD5 values stay until their user's next login.
    {M, 389, "ALTER TABLE usuario MODIFY password varchar(255) DEFAULT ''"},
    // Whether the shop ever had a user: the first login's free ADMIN ends with the first
    // user, also when the users are later lost. The stations' shared secret signs the
    // commands one station sends another's command server.
    {M, 390,
     "ALTER TABLE loja ADD usuarios_cadastrados int(11) NOT NULL DEFAULT 0, ADD chave_estacoes varchar(64) NOT NULL DEFAULT ''"},
    {M, 391, "UPDATE loja SET usuarios_cadastrados = 1 WHERE EXISTS (SELECT 1 FROM usuario)"},
    // Set by the database, so that a user added by any station, of any version, counts.
    {M, 392,
     "CREATE TRIGGER IF NOT EXISTS usuario_marca_loja AFTER INSERT ON usuario FOR EACH ROW UPDATE loja SET usuarios_cadastrados = 1 WHERE usuarios_cadastrados = 0"},
    // The number of saves of a form's row (a customer, an item, a price, a user, the store):
    // a save carries the number its form read and is refused when another station saved
    // the row since. Invisible, as the rows are also read whole.
    {M, 393, "ALTER TABLE cliente ADD edicao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    {M, 394, "ALTER TABLE item ADD edicao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    {M, 395, "ALTER TABLE preco ADD edicao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    {M, 396, "ALTER TABLE usuario ADD edicao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    {M, 397, "ALTER TABLE loja ADD edicao int(11) NOT NULL DEFAULT 0 INVISIBLE"},
    // The order list's search finds its candidates by the three-letter pieces of each order's
    // note and outside id (kept by the database as orders are written, in the orders' own
    // transactions), by the orders of the customers and addresses whose name or district
    // holds the text, and by the order numbers that hold it; the comparisons decide. A text
    // of three letters or more lies in a note only where each of its pieces does. The
    // orders already stored are read in batches of 50,000.
    {M, 398,
     "CREATE TABLE IF NOT EXISTS pedido_trigrama (trigrama varchar(3) NOT NULL, id_pedido int(11) NOT NULL, PRIMARY KEY (trigrama, id_pedido)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"},
    {M, 399,
     "CREATE PROCEDURE IF NOT EXISTS pedido_trigramas(IN p_sinal int, IN p_id int, IN p_texto text) BEGIN DECLARE v_i int DEFAULT 1; DECLARE v_n int DEFAULT coalesce(char_length(p_texto), 0) - 2; WHILE v_i <= v_n DO IF p_sinal > 0 THEN INSERT IGNORE INTO pedido_trigrama (trigrama, id_pedido) VALUES (substring(p_texto, v_i, 3), p_id); ELSE DELETE FROM pedido_trigrama WHERE trigrama = substring(p_texto, v_i, 3) AND id_pedido = p_id; END IF; SET v_i = v_i + 1; END WHILE; END"},
    {M, 400,
     "CREATE TRIGGER IF NOT EXISTS pedido_trigramas_inclui AFTER INSERT ON pedido FOR EACH ROW BEGIN CALL pedido_trigramas(1, NEW.id_pedido, NEW.obsfinal); CALL pedido_trigramas(1, NEW.id_pedido, NEW.correlationid); END"},
    {M, 401,
     "CREATE TRIGGER IF NOT EXISTS pedido_trigramas_altera AFTER UPDATE ON pedido FOR EACH ROW BEGIN IF NOT (OLD.id_pedido <=> NEW.id_pedido AND binary OLD.obsfinal <=> binary NEW.obsfinal AND binary OLD.correlationid <=> binary NEW.correlationid) THEN CALL pedido_trigramas(-1, OLD.id_pedido, OLD.obsfinal); CALL pedido_trigramas(-1, OLD.id_pedido, OLD.correlationid); CALL pedido_trigramas(1, NEW.id_pedido, NEW.obsfinal); CALL pedido_trigramas(1, NEW.id_pedido, NEW.correlationid); END IF; END"},
    {M, 402,
     "CREATE TRIGGER IF NOT EXISTS pedido_trigramas_apaga AFTER DELETE ON pedido FOR EACH ROW BEGIN CALL pedido_trigramas(-1, OLD.id_pedido, OLD.obsfinal); CALL pedido_trigramas(-1, OLD.id_pedido, OLD.correlationid); END"},
    {M, 403,
     "CREATE PROCEDURE IF NOT EXISTS pedido_trigramas_preenche() BEGIN DECLARE v_de int DEFAULT 0; DECLARE v_ate int; DECLARE v_maior int; SELECT coalesce(max(id_pedido), 0), greatest(coalesce(max(char_length(obsfinal)), 0), coalesce(max(char_length(correlationid)), 0)) INTO v_ate, v_maior FROM pedido; WHILE v_de <= v_ate DO INSERT IGNORE INTO pedido_trigrama (trigrama, id_pedido) WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < v_maior) SELECT substring(t.texto, n.i, 3), t.id_pedido FROM (SELECT id_pedido, obsfinal AS texto FROM pedido WHERE id_pedido BETWEEN v_de AND v_de + 49999 AND char_length(obsfinal) >= 3 UNION ALL SELECT id_pedido, correlationid FROM pedido WHERE id_pedido BETWEEN v_de AND v_de + 49999 AND char_length(correlationid) >= 3) t JOIN n ON n.i <= char_length(t.texto) - 2; SET v_de = v_de + 50000; END WHILE; END"},
    {M, 404, "CALL pedido_trigramas_preenche()"},
    {M, 405, "DROP PROCEDURE IF EXISTS pedido_trigramas_preenche"},
    // The addresses of a district (its name in either postal base) found by key, the
    // shop's few districts read first.
    {M, 406, "ALTER TABLE endereco ADD KEY bairro (bairro), ADD KEY bai_nu_sequencial (bai_nu_sequencial)"},
    // The n-gram index of the orders (the Mroonga engine) gives way to the pieces above.
    {M, 407, "DROP TRIGGER IF EXISTS pedido_busca_inclui"},
    {M, 408, "DROP TRIGGER IF EXISTS pedido_busca_altera"},
    {M, 409, "DROP PROCEDURE IF EXISTS pedido_busca_grava"},
    {M, 410, "DROP TABLE IF EXISTS pedido_busca"},
    // The sales window asks at every opening for the sections of the items without a place
    // to print: found by the items' code, then their prices, not by reading the catalogue.
    {M, 411, "ALTER TABLE item ADD KEY cean (cean)"},
    {M, 412, "ALTER TABLE preco ADD KEY id_item (id_item)"},
    // A user name is one user's: its key, written with the user by the users window's save,
    // so that two stations giving one name at once cannot both succeed (on a cluster too).
    // Names two users already share stay theirs; the name goes to the first of them.
    {M, 413,
     "CREATE TABLE IF NOT EXISTS usuario_nome (username varchar(50) NOT NULL, id_usuario int(11) NOT NULL, PRIMARY KEY (username), KEY id_usuario (id_usuario)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"},
    {M, 414,
     "INSERT IGNORE INTO usuario_nome (username, id_usuario) SELECT username, MIN(id_usuario) FROM usuario WHERE username IS NOT NULL GROUP BY username"},
    // The riders' fees of the last month (the riders' payments window and the shift's
    // outgoings) read from an index of the orders' moments that holds the rider, status and
    // fee: the month's counter orders are passed over without reading their rows.
    {M, 415, "ALTER TABLE pedido ADD KEY horario_entrega (horario, id_entrega, status, entrega)"},
    // A line is priced once, at the sale; the lines stored before the online imports kept
    // their value get the price every reader gave them, under the store's rule now.
    {M, 416,
     "UPDATE pedido_detalhe d JOIN (SELECT id, if(pos = n - 1, c - (c DIV n) * (n - 1), c DIV n) / 100 AS valor FROM (SELECT id, count(*) OVER w AS n, row_number() OVER (PARTITION BY id_pedido, hora, fracao, grupo ORDER BY id) - 1 AS pos, round(if(coalesce((SELECT config FROM loja ORDER BY id_loja LIMIT 1), 0) & 2, round(avg(preco) OVER w, 2), max(preco) OVER w) * first_value(qtde) OVER (PARTITION BY id_pedido, hora, fracao, grupo ORDER BY id) * 100) AS c FROM (SELECT d.id_pedidodetalhe AS id, d.id_pedido, d.hora, d.fracao, d.preco, cast(d.qtde AS decimal(15,4)) AS qtde, (row_number() OVER (PARTITION BY d.id_pedido, d.hora, d.fracao ORDER BY d.id_pedidodetalhe) - 1) DIV d.fracao AS grupo FROM pedido_detalhe d JOIN cardapio c ON c.id_cardapio = d.id_cardapio JOIN menu m ON m.id_menu = c.id_menu WHERE m.tipomenu = 1 AND d.fracao >= 2 AND d.valorItem = 0) s WINDOW w AS (PARTITION BY id_pedido, hora, fracao, grupo)) t) v ON v.id = d.id_pedidodetalhe SET d.valorItem = v.valor"},
    {M, 417,
     "UPDATE pedido_detalhe d JOIN cardapio c ON c.id_cardapio = d.id_cardapio JOIN menu m ON m.id_menu = c.id_menu SET d.valorItem = round(d.preco * cast(d.qtde AS decimal(15,4)), 2) WHERE d.valorItem = 0 AND d.preco <> 0 AND NOT (m.tipomenu = 1 AND d.fracao >= 2)"},
    // Every line now holds its value: the reports' day sums and item lists read it alone.
    {M, 418,
     "CREATE OR REPLACE PROCEDURE relatorio_vendas_linhas(IN p_pedido int, IN p_linha int) BEGIN INSERT INTO relatorio_itens (horaitem, id_preco, qtde, preco, id_pedidodetalhe) SELECT if(d.hora > 0, d.hora, p.horario), c.id_preco, d.qtde / if(d.fracao > 0, d.fracao, 1), d.valorItem, d.id_pedidodetalhe FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido JOIN cardapio c ON c.id_cardapio = d.id_cardapio WHERE d.id_pedido = p_pedido AND (p_linha = 0 OR d.id_pedidodetalhe = p_linha) AND coalesce(p.status, 0) NOT IN (32, 32384); INSERT INTO relatorio_ingredientes (hora, id_consumivel, qtde_item, preco, id_pedidodetalhe) SELECT if(d.hora > 0, d.hora, p.horario), q.id_consumivel, q.quant * d.qtde / if(d.fracao > 0, d.fracao, 1), round(q.quant * d.qtde / if(d.fracao > 0, d.fracao, 1) * if(k.embalagem > 0, i.preco / k.embalagem, 0), 4), d.id_pedidodetalhe FROM pedido_detalhe d JOIN pedido p ON p.id_pedido = d.id_pedido JOIN cardapio c ON c.id_cardapio = d.id_cardapio JOIN relacaoconsumiveis r ON r.id_preco = c.id_preco JOIN quant_ingrediente q ON q.id_quantingr = r.id_quantingr JOIN consumivel k ON k.id_consumivel = q.id_consumivel JOIN preco i ON i.id_preco = k.id_precoitem WHERE d.id_pedido = p_pedido AND (p_linha = 0 OR d.id_pedidodetalhe = p_linha) AND coalesce(p.status, 0) NOT IN (32, 32384); END"},
    {M, 419,
     "CREATE OR REPLACE PROCEDURE resumo_vendas_soma(IN p_sinal int, IN p_hora bigint, IN p_cardapio int, IN p_qtde double, IN p_fracao int, IN p_preco decimal(10,2), IN p_valor decimal(10,2)) BEGIN IF p_hora IS NOT NULL AND p_cardapio IS NOT NULL AND p_preco > 0 THEN INSERT INTO resumo_vendas_dia (dia, id_cardapio, estacao, linhas, qtdes, qtde, totais, total, preco) VALUES (floor(p_hora / 86400), p_cardapio, left(coalesce(@zq_estacao, ''), 64), p_sinal, p_sinal * (p_qtde IS NOT NULL), p_sinal * coalesce(p_qtde / if(p_fracao > 0, p_fracao, 1), 0), p_sinal * (p_valor IS NOT NULL), p_sinal * coalesce(p_valor, 0), if(p_sinal > 0, p_preco, NULL)) ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), qtdes = qtdes + VALUES(qtdes), qtde = qtde + VALUES(qtde), totais = totais + VALUES(totais), total = total + VALUES(total), preco = if(p_sinal > 0, greatest(coalesce(preco, VALUES(preco)), VALUES(preco)), preco); IF p_sinal < 0 AND p_preco >= (SELECT max(preco) FROM resumo_vendas_dia WHERE dia = floor(p_hora / 86400) AND id_cardapio = p_cardapio) THEN UPDATE resumo_vendas_dia r JOIN (SELECT max(d.preco) AS m FROM pedido_detalhe d WHERE d.id_cardapio = p_cardapio AND d.preco > 0 AND d.hora BETWEEN floor(p_hora / 86400) * 86400 AND floor(p_hora / 86400) * 86400 + 86399) x SET r.preco = x.m WHERE r.dia = floor(p_hora / 86400) AND r.id_cardapio = p_cardapio AND r.preco IS NOT NULL AND (x.m IS NULL OR r.preco > x.m); END IF; END IF; END"},
    {M, 420,
     "CREATE OR REPLACE TRIGGER resumo_vendas_inclui AFTER INSERT ON pedido_detalhe FOR EACH ROW INSERT INTO resumo_vendas_dia (dia, id_cardapio, estacao, linhas, qtdes, qtde, totais, total, preco) SELECT floor(NEW.hora / 86400), NEW.id_cardapio, left(coalesce(@zq_estacao, ''), 64), 1, NEW.qtde IS NOT NULL, coalesce(NEW.qtde / if(NEW.fracao > 0, NEW.fracao, 1), 0), NEW.valorItem IS NOT NULL, coalesce(NEW.valorItem, 0), NEW.preco FROM dual WHERE NEW.preco > 0 AND NEW.hora IS NOT NULL AND NEW.id_cardapio IS NOT NULL ON DUPLICATE KEY UPDATE linhas = linhas + VALUES(linhas), qtdes = qtdes + VALUES(qtdes), qtde = qtde + VALUES(qtde), totais = totais + VALUES(totais), total = total + VALUES(total), preco = greatest(coalesce(preco, VALUES(preco)), VALUES(preco))"},
    // The order list's search also finds its candidates by the three-letter pieces of the
    // name of the customer each order shows (its own, or else its address's), kept with
    // the order: a text many customers' names hold but few of a period's orders is read as
    // the period's range of its rarest piece. Kept by the database as orders, customers
    // and addresses are written; a customer's new name reaches its orders by the pieces it
    // adds or drops (compared as the key compares them), each one statement over them.
    {M, 421,
     "CREATE TABLE IF NOT EXISTS pedido_nome_trigrama (trigrama varchar(3) NOT NULL, id_pedido int(11) NOT NULL, PRIMARY KEY (trigrama, id_pedido)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci"},
    {M, 422,
     "CREATE PROCEDURE IF NOT EXISTS pedido_nome_trigramas(IN p_sinal int, IN p_id int, IN p_cliente int, IN p_endereco int) BEGIN DECLARE v_nome varchar(100); DECLARE v_i int DEFAULT 1; DECLARE v_n int; SET v_nome = (SELECT nome FROM cliente WHERE id_cliente = if(p_cliente > 0, p_cliente, (SELECT id_cliente FROM endereco WHERE id_endereco = p_endereco))); SET v_n = coalesce(char_length(v_nome), 0) - 2; WHILE v_i <= v_n DO IF p_sinal > 0 THEN INSERT IGNORE INTO pedido_nome_trigrama (trigrama, id_pedido) VALUES (substring(v_nome, v_i, 3), p_id); ELSE DELETE FROM pedido_nome_trigrama WHERE trigrama = substring(v_nome, v_i, 3) AND id_pedido = p_id; END IF; SET v_i = v_i + 1; END WHILE; END"},
    {M, 423,
     "CREATE PROCEDURE IF NOT EXISTS cliente_pedidos_trigramas(IN p_sinal int, IN p_cliente int, IN p_endereco int, IN p_nome varchar(100), IN p_outro varchar(100)) BEGIN DECLARE v_i int DEFAULT 1; DECLARE v_n int DEFAULT coalesce(char_length(p_nome), 0) - 2; DECLARE v_m int DEFAULT coalesce(char_length(p_outro), 0) - 2; DECLARE v_j int; DECLARE v_t varchar(3); DECLARE v_tem int; WHILE v_i <= v_n DO SET v_t = substring(p_nome, v_i, 3); SET v_tem = 0; SET v_j = 1; WHILE v_tem = 0 AND v_j <= v_m DO IF substring(p_outro, v_j, 3) = v_t THEN SET v_tem = 1; END IF; SET v_j = v_j + 1; END WHILE; IF v_tem = 0 THEN IF p_sinal > 0 THEN INSERT IGNORE INTO pedido_nome_trigrama (trigrama, id_pedido) SELECT v_t, o.id_pedido FROM (SELECT id_pedido FROM pedido WHERE p_cliente > 0 AND id_cliente = p_cliente UNION SELECT p.id_pedido FROM endereco e JOIN pedido p ON p.id_endereco = e.id_endereco WHERE e.id_cliente = p_cliente AND coalesce(p.id_cliente, 0) <= 0 UNION SELECT id_pedido FROM pedido WHERE id_endereco = p_endereco AND coalesce(id_cliente, 0) <= 0) o; ELSE DELETE t FROM pedido_nome_trigrama t JOIN (SELECT id_pedido FROM pedido WHERE p_cliente > 0 AND id_cliente = p_cliente UNION SELECT p.id_pedido FROM endereco e JOIN pedido p ON p.id_endereco = e.id_endereco WHERE e.id_cliente = p_cliente AND coalesce(p.id_cliente, 0) <= 0 UNION SELECT id_pedido FROM pedido WHERE id_endereco = p_endereco AND coalesce(id_cliente, 0) <= 0) o ON t.id_pedido = o.id_pedido WHERE t.trigrama = v_t; END IF; END IF; SET v_i = v_i + 1; END WHILE; END"},
    {M, 424,
     "CREATE TRIGGER IF NOT EXISTS pedido_nome_inclui AFTER INSERT ON pedido FOR EACH ROW CALL pedido_nome_trigramas(1, NEW.id_pedido, NEW.id_cliente, NEW.id_endereco)"},
    {M, 425,
     "CREATE TRIGGER IF NOT EXISTS pedido_nome_altera AFTER UPDATE ON pedido FOR EACH ROW BEGIN IF NOT (OLD.id_pedido <=> NEW.id_pedido AND OLD.id_cliente <=> NEW.id_cliente AND OLD.id_endereco <=> NEW.id_endereco) THEN CALL pedido_nome_trigramas(-1, OLD.id_pedido, OLD.id_cliente, OLD.id_endereco); CALL pedido_nome_trigramas(1, NEW.id_pedido, NEW.id_cliente, NEW.id_endereco); END IF; END"},
    {M, 426,
     "CREATE TRIGGER IF NOT EXISTS pedido_nome_apaga AFTER DELETE ON pedido FOR EACH ROW CALL pedido_nome_trigramas(-1, OLD.id_pedido, OLD.id_cliente, OLD.id_endereco)"},
    {M, 427,
     "CREATE TRIGGER IF NOT EXISTS cliente_nome_pedidos_inclui AFTER INSERT ON cliente FOR EACH ROW BEGIN IF EXISTS (SELECT 1 FROM pedido WHERE id_cliente = NEW.id_cliente) OR EXISTS (SELECT 1 FROM endereco WHERE id_cliente = NEW.id_cliente) THEN CALL cliente_pedidos_trigramas(1, NEW.id_cliente, NULL, NEW.nome, NULL); END IF; END"},
    {M, 428,
     "CREATE TRIGGER IF NOT EXISTS cliente_nome_pedidos_altera AFTER UPDATE ON cliente FOR EACH ROW BEGIN IF NOT (OLD.id_cliente <=> NEW.id_cliente) THEN CALL cliente_pedidos_trigramas(-1, OLD.id_cliente, NULL, OLD.nome, NULL); CALL cliente_pedidos_trigramas(1, NEW.id_cliente, NULL, NEW.nome, NULL); ELSEIF NOT (binary OLD.nome <=> binary NEW.nome) THEN CALL cliente_pedidos_trigramas(-1, NEW.id_cliente, NULL, OLD.nome, NEW.nome); CALL cliente_pedidos_trigramas(1, NEW.id_cliente, NULL, NEW.nome, OLD.nome); END IF; END"},
    {M, 429,
     "CREATE TRIGGER IF NOT EXISTS cliente_nome_pedidos_apaga AFTER DELETE ON cliente FOR EACH ROW CALL cliente_pedidos_trigramas(-1, OLD.id_cliente, NULL, OLD.nome, NULL)"},
    {M, 430,
     "CREATE TRIGGER IF NOT EXISTS endereco_nome_pedidos_inclui AFTER INSERT ON endereco FOR EACH ROW BEGIN IF EXISTS (SELECT 1 FROM pedido WHERE id_endereco = NEW.id_endereco) THEN CALL cliente_pedidos_trigramas(1, NULL, NEW.id_endereco, (SELECT nome FROM cliente WHERE id_cliente = NEW.id_cliente), NULL); END IF; END"},
    {M, 431,
     "CREATE TRIGGER IF NOT EXISTS endereco_nome_pedidos_altera AFTER UPDATE ON endereco FOR EACH ROW BEGIN IF NOT (OLD.id_endereco <=> NEW.id_endereco AND OLD.id_cliente <=> NEW.id_cliente) THEN CALL cliente_pedidos_trigramas(-1, NULL, OLD.id_endereco, (SELECT nome FROM cliente WHERE id_cliente = OLD.id_cliente), NULL); CALL cliente_pedidos_trigramas(1, NULL, NEW.id_endereco, (SELECT nome FROM cliente WHERE id_cliente = NEW.id_cliente), NULL); END IF; END"},
    {M, 432,
     "CREATE TRIGGER IF NOT EXISTS endereco_nome_pedidos_apaga AFTER DELETE ON endereco FOR EACH ROW CALL cliente_pedidos_trigramas(-1, NULL, OLD.id_endereco, (SELECT nome FROM cliente WHERE id_cliente = OLD.id_cliente), NULL)"},
    {M, 433,
     "CREATE PROCEDURE IF NOT EXISTS pedido_nome_trigramas_preenche() BEGIN DECLARE v_de int; DECLARE v_ate int; DECLARE v_maior int; SELECT coalesce(min(id_pedido), 0), coalesce(max(id_pedido), 0) INTO v_de, v_ate FROM pedido; SELECT coalesce(max(char_length(nome)), 0) INTO v_maior FROM cliente; WHILE v_de <= v_ate DO INSERT IGNORE INTO pedido_nome_trigrama (trigrama, id_pedido) WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < v_maior) SELECT substring(t.nome, n.i, 3), t.id_pedido FROM (SELECT p.id_pedido, c.nome FROM pedido p LEFT JOIN endereco e ON e.id_endereco = p.id_endereco JOIN cliente c ON c.id_cliente = if(p.id_cliente > 0, p.id_cliente, e.id_cliente) WHERE p.id_pedido BETWEEN v_de AND v_de + 49999 AND char_length(c.nome) >= 3) t JOIN n ON n.i <= char_length(t.nome) - 2; SET v_de = v_de + 50000; END WHILE; END"},
    {M, 434, "CALL pedido_nome_trigramas_preenche()"},
    {M, 435, "DROP PROCEDURE IF EXISTS pedido_nome_trigramas_preenche"},
    // The served list of the old postal base reads its streets' names, district and city
    // from copies kept in each row, in the order of a key, instead of joining the postal
    // tables and sorting at each opening. Columns of their own: the new base's copies (the
    // columns the new base's lists read) stay as they are. Written by the database when a
    // street is served and when the postal tables change (a base loaded again row by row
    // included, in any order of its tables); base_antiga marks the rows whose street,
    // district and city are all in the base, the rows the join listed.
    {M, 436,
     "ALTER TABLE entrega_ruas ADD antiga_tipo varchar(72) DEFAULT NULL INVISIBLE, ADD antiga_no varchar(125) DEFAULT NULL INVISIBLE, ADD antiga_nome varchar(125) DEFAULT NULL INVISIBLE, ADD antiga_id_bairro int(11) NOT NULL DEFAULT 0 INVISIBLE, ADD antiga_bairro varchar(72) DEFAULT NULL INVISIBLE, ADD antiga_cidade varchar(72) DEFAULT NULL INVISIBLE, ADD antiga_id_cidade int(11) NOT NULL DEFAULT 0 INVISIBLE, ADD antiga_uf varchar(2) DEFAULT NULL INVISIBLE, ADD base_antiga tinyint(1) NOT NULL DEFAULT 0 INVISIBLE"},
    {M, 437,
     "ALTER TABLE entrega_ruas ADD KEY antiga_lista (ativo, antiga_bairro, antiga_nome), ADD KEY antiga_id_bairro (antiga_id_bairro), ADD KEY antiga_id_cidade (antiga_id_cidade)"},
    {M, 438,
     "CREATE PROCEDURE IF NOT EXISTS entrega_ruas_nomes(IN p_rua int, IN p_bairro int, IN p_cidade int) BEGIN UPDATE entrega_ruas e LEFT JOIN log_logradouro l ON l.log_nu_sequencial = e.log_nu_sequencial LEFT JOIN log_bairro b ON b.bai_nu_sequencial = l.bai_nu_sequencial_ini LEFT JOIN log_localidade c ON c.loc_nu_sequencial = l.loc_nu_sequencial SET e.antiga_tipo = l.log_tipo_logradouro, e.antiga_no = l.log_no, e.antiga_nome = l.log_nome, e.antiga_id_bairro = coalesce(l.bai_nu_sequencial_ini, 0), e.antiga_bairro = b.bai_no, e.antiga_cidade = c.loc_no, e.antiga_id_cidade = coalesce(l.loc_nu_sequencial, 0), e.antiga_uf = b.ufe_sg, e.base_antiga = b.bai_nu_sequencial IS NOT NULL AND c.loc_nu_sequencial IS NOT NULL WHERE (p_rua IS NULL OR e.log_nu_sequencial = p_rua) AND (p_bairro IS NULL OR e.antiga_id_bairro = p_bairro) AND (p_cidade IS NULL OR e.antiga_id_cidade = p_cidade); END"},
    {M, 439,
     "CREATE TRIGGER IF NOT EXISTS entrega_ruas_nomes_inclui BEFORE INSERT ON entrega_ruas FOR EACH ROW BEGIN DECLARE v_achada tinyint DEFAULT NULL; DECLARE v_tipo, v_no, v_nome, v_bairro, v_cidade varchar(255); DECLARE v_uf varchar(2); DECLARE v_id_bairro, v_id_cidade int; DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END; SELECT l.log_tipo_logradouro, l.log_no, l.log_nome, l.bai_nu_sequencial_ini, b.bai_no, c.loc_no, l.loc_nu_sequencial, b.ufe_sg, b.bai_nu_sequencial IS NOT NULL AND c.loc_nu_sequencial IS NOT NULL INTO v_tipo, v_no, v_nome, v_id_bairro, v_bairro, v_cidade, v_id_cidade, v_uf, v_achada FROM log_logradouro l LEFT JOIN log_bairro b ON b.bai_nu_sequencial = l.bai_nu_sequencial_ini LEFT JOIN log_localidade c ON c.loc_nu_sequencial = l.loc_nu_sequencial WHERE l.log_nu_sequencial = NEW.log_nu_sequencial; SET NEW.antiga_tipo = v_tipo, NEW.antiga_no = v_no, NEW.antiga_nome = v_nome, NEW.antiga_id_bairro = coalesce(v_id_bairro, 0), NEW.antiga_bairro = v_bairro, NEW.antiga_cidade = v_cidade, NEW.antiga_id_cidade = coalesce(v_id_cidade, 0), NEW.antiga_uf = v_uf, NEW.base_antiga = coalesce(v_achada, 0); END"},
    {M, 440,
     "CREATE TRIGGER IF NOT EXISTS log_logradouro_entrega_inclui AFTER INSERT ON log_logradouro FOR EACH ROW CALL entrega_ruas_nomes(NEW.log_nu_sequencial, NULL, NULL)"},
    {M, 441,
     "CREATE TRIGGER IF NOT EXISTS log_logradouro_entrega_altera AFTER UPDATE ON log_logradouro FOR EACH ROW BEGIN IF NOT (OLD.log_nu_sequencial <=> NEW.log_nu_sequencial AND binary OLD.log_tipo_logradouro <=> binary NEW.log_tipo_logradouro AND binary OLD.log_no <=> binary NEW.log_no AND binary OLD.log_nome <=> binary NEW.log_nome AND OLD.bai_nu_sequencial_ini <=> NEW.bai_nu_sequencial_ini AND OLD.loc_nu_sequencial <=> NEW.loc_nu_sequencial) THEN CALL entrega_ruas_nomes(NEW.log_nu_sequencial, NULL, NULL); IF NOT (OLD.log_nu_sequencial <=> NEW.log_nu_sequencial) THEN CALL entrega_ruas_nomes(OLD.log_nu_sequencial, NULL, NULL); END IF; END IF; END"},
    {M, 442,
     "CREATE TRIGGER IF NOT EXISTS log_logradouro_entrega_apaga AFTER DELETE ON log_logradouro FOR EACH ROW CALL entrega_ruas_nomes(OLD.log_nu_sequencial, NULL, NULL)"},
    {M, 443,
     "CREATE TRIGGER IF NOT EXISTS log_bairro_entrega_inclui AFTER INSERT ON log_bairro FOR EACH ROW CALL entrega_ruas_nomes(NULL, NEW.bai_nu_sequencial, NULL)"},
    {M, 444,
     "CREATE TRIGGER IF NOT EXISTS log_bairro_entrega_altera AFTER UPDATE ON log_bairro FOR EACH ROW BEGIN IF NOT (OLD.bai_nu_sequencial <=> NEW.bai_nu_sequencial AND binary OLD.bai_no <=> binary NEW.bai_no AND binary OLD.ufe_sg <=> binary NEW.ufe_sg) THEN CALL entrega_ruas_nomes(NULL, NEW.bai_nu_sequencial, NULL); IF NOT (OLD.bai_nu_sequencial <=> NEW.bai_nu_sequencial) THEN CALL entrega_ruas_nomes(NULL, OLD.bai_nu_sequencial, NULL); END IF; END IF; END"},
    {M, 445,
     "CREATE TRIGGER IF NOT EXISTS log_bairro_entrega_apaga AFTER DELETE ON log_bairro FOR EACH ROW CALL entrega_ruas_nomes(NULL, OLD.bai_nu_sequencial, NULL)"},
    {M, 446,
     "CREATE TRIGGER IF NOT EXISTS log_localidade_entrega_inclui AFTER INSERT ON log_localidade FOR EACH ROW CALL entrega_ruas_nomes(NULL, NULL, NEW.loc_nu_sequencial)"},
    {M, 447,
     "CREATE TRIGGER IF NOT EXISTS log_localidade_entrega_altera AFTER UPDATE ON log_localidade FOR EACH ROW BEGIN IF NOT (OLD.loc_nu_sequencial <=> NEW.loc_nu_sequencial AND binary OLD.loc_no <=> binary NEW.loc_no) THEN CALL entrega_ruas_nomes(NULL, NULL, NEW.loc_nu_sequencial); IF NOT (OLD.loc_nu_sequencial <=> NEW.loc_nu_sequencial) THEN CALL entrega_ruas_nomes(NULL, NULL, OLD.loc_nu_sequencial); END IF; END IF; END"},
    {M, 448,
     "CREATE TRIGGER IF NOT EXISTS log_localidade_entrega_apaga AFTER DELETE ON log_localidade FOR EACH ROW CALL entrega_ruas_nomes(NULL, NULL, OLD.loc_nu_sequencial)"},
    {M, 449, "CALL entrega_ruas_nomes(NULL, NULL, NULL)"},
};

} // namespace

const QList<Passo> &passos()
{
    return lista;
}

int ultimaMigracao()
{
    int n = 0;
    for (const Passo &p : lista)
        n = qMax(n, p.numero);
    return n;
}

bool jaPresente(const QString &sql, const Esquema &esquema)
{
    const auto casa = [&sql](const char *padrao) {
        return QRegularExpression(QLatin1String(padrao), QRegularExpression::CaseInsensitiveOption).match(sql);
    };
    const auto nome = [](const QRegularExpressionMatch &m, int i) { return m.captured(i).toLower(); };
    QRegularExpressionMatch m = casa("^\\s*CREATE TABLE IF NOT EXISTS\\s+`?(\\w+)`?");
    if (m.hasMatch())
        return esquema.tabelas.contains(nome(m, 1));
    // With a primary key in place the whole statement is refused, its other keys included.
    m = casa("^\\s*ALTER TABLE\\s+`?(\\w+)`?\\s+ADD PRIMARY KEY");
    if (m.hasMatch())
        return esquema.chaves.contains(nome(m, 1) + QStringLiteral(".primary"));
    m = casa("^\\s*ALTER TABLE\\s+`?(\\w+)`?\\s+ADD CONSTRAINT\\s+`?(\\w+)`?\\s+FOREIGN KEY");
    if (m.hasMatch() && !sql.contains(QLatin1Char(',')))
        return esquema.chaves.contains(nome(m, 1) + QLatin1Char('.') + nome(m, 2));
    m = casa("^\\s*ALTER TABLE\\s+`?(\\w+)`?\\s+ADD\\s+(?:COLUMN\\s+)?`?(\\w+)`?\\s");
    if (m.hasMatch() && !sql.contains(QStringLiteral(", ADD"), Qt::CaseInsensitive)) {
        static const QSet<QString> clausulas = {QStringLiteral("primary"),    QStringLiteral("key"),
                                                QStringLiteral("index"),      QStringLiteral("unique"),
                                                QStringLiteral("constraint"), QStringLiteral("foreign"),
                                                QStringLiteral("fulltext"),   QStringLiteral("spatial")};
        if (clausulas.contains(nome(m, 2)))
            return false;
        return esquema.colunas.contains(nome(m, 1) + QLatin1Char('.') + nome(m, 2));
    }
    return false;
}

bool aviso(int numero, const QString &sql, QString *titulo, QString *texto)
{
    const bool mostra = (numero >= 4 && numero <= 43) || (numero >= 46 && numero <= 48)
        || (numero >= 51 && numero <= 53) || (numero >= 55 && numero <= 78);
    if (!mostra)
        return false;
    *titulo = QStringLiteral("Atualização de tabelas");
    *texto = sql;
    if (numero == 4)
        *texto = QStringLiteral("sucesso add cpf -> tabela pedido");
    else if (numero == 5)
        *texto = QStringLiteral("sucesso add hostname -> tabela sat_config");
    else if (numero == 6)
        *texto = QStringLiteral("sucesso MODIFY COLUMN id varchar(6) NULL  -> tabela preco");
    else if (numero >= 27 && numero <= 30)
        *titulo = QStringLiteral("ok tabela!!!!");
    else if (numero == 59)
        *titulo = QStringLiteral("salario");
    else if (numero >= 64 && numero <= 66)
        *titulo = QStringLiteral("vorlandestino");
    else if (numero >= 68 && numero <= 70)
        *titulo = QStringLiteral("Auditoria");
    return true;
}

} // namespace Atualizacao
