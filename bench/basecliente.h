// Customers for the benchmarks that search them: the given number with names mixed from
// 40 first names and 50 surnames (twice) and phones spread over one area code, plus two
// rare names ("Zuleica Prates" with a phone, "Zuleica Amaral" with a mobile).
#pragma once

#include "support/bancoteste.h"

#include <QString>

namespace BaseClientes {

const char *const kNomes = "'Ana','Maria','José','João','Francisco','Antônio','Carlos','Paulo','Pedro','Lucas',"
                           "'Luiz','Marcos','Luís','Gabriel','Rafael','Daniel','Marcelo','Bruno','Eduardo','Felipe',"
                           "'Juliana','Adriana','Márcia','Fernanda','Patrícia','Aline','Sandra','Camila','Amanda',"
                           "'Bruna','Jéssica','Letícia','Júlia','Luciana','Vanessa','Mariana','Gabriela','Vera',"
                           "'Vitória','Larissa'";
const char *const kSobrenomes = "'Silva','Santos','Oliveira','Souza','Rodrigues','Ferreira','Alves','Pereira','Lima',"
                                "'Gomes','Costa','Ribeiro','Martins','Carvalho','Almeida','Lopes','Soares','Fernandes',"
                                "'Vieira','Barbosa','Rocha','Dias','Nascimento','Andrade','Moreira','Nunes','Marques',"
                                "'Machado','Mendes','Freitas','Cardoso','Ramos','Gonçalves','Santana','Teixeira',"
                                "'Araújo','Pinto','Moraes','Campos','Cavalcanti','Correia','Monteiro','Batista',"
                                "'Azevedo','Barros','Reis','Castro','Miranda','Farias','Duarte'";

inline bool montar(int quantos)
{
    // The sequence engine of the server makes the rows; names mix 40 first names and 50
    // surnames twice, phones are spread over the area code's range.
    return BancoTeste::exec(
               QStringLiteral(
                   "insert into cliente (nome, fone, celular, email, cadastro, obscliente, rg, cpf, nasc) "
                   "select concat(elt(1 + seq %% 40, %1), ' ', elt(1 + (seq div 40) %% 50, %2), ' ', "
                   "elt(1 + (seq div 2000) %% 50, %2)), "
                   "concat('(11) ', 2000 + seq %% 8000, '-', lpad(seq %% 10000, 4, '0')), "
                   "concat('(11) 9', lpad((seq * 7919) %% 100000000, 8, '0')), '', 1700000000, '', '', '', 0 "
                   "from seq_1_to_%3")
                   .arg(QString::fromUtf8(kNomes), QString::fromUtf8(kSobrenomes))
                   .arg(quantos)
                   .replace(QLatin1String("%%"), QLatin1String("%")))
        && BancoTeste::exec("insert into cliente (nome, fone, celular) values ('Zuleica Prates', '(11) 2345-0001', ''),"
                            "('Zuleica Amaral', '', '(11) 91234-0002')")
        && BancoTeste::exec("analyze table cliente");
}

} // namespace BaseClientes
