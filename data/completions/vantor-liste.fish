# fish completion for vantor-liste: its options, the words some of them take, and directories.
complete -c vantor-liste -f -a '(__fish_complete_directories)'
complete -c vantor-liste -l masques -x -d 'masques séparés par « ; »'
complete -c vantor-liste -l fichiers-acceptes -x -d 'noms toujours acceptés, séparés par « , »'
complete -c vantor-liste -l sans-fichiers-acceptes -d "n'accepter aucun nom d'office"
complete -c vantor-liste -l extensions-exclues -x -d 'extensions exclues, séparées par « , »'
complete -c vantor-liste -l sans-extensions-exclues -d "n'exclure aucune extension"
complete -c vantor-liste -l taille-min -x -d 'laisser de côté les entrées de MO Mo ou moins'
complete -c vantor-liste -l sans-taille-min -d 'ne pas limiter selon la taille'
complete -c vantor-liste -l type -x -a 'fichiers tous repertoires' -d 'les entrées listées'
complete -c vantor-liste -l sous-repertoires -x -a 'tous aucun' -d 'parcourir les sous-répertoires'
complete -c vantor-liste -l max-lignes -x -d 'nombre de lignes au plus'
complete -c vantor-liste -l cellules-simples -d 'cellules en texte simple, sans formule'
complete -c vantor-liste -l tableur -x -a 'excel libreoffice anglais' -d 'le tableur de la formule du lien'
complete -c vantor-liste -l utf8 -d 'écrire la liste en UTF-8'
complete -c vantor-liste -s h -l help -d "afficher l'aide"
complete -c vantor-liste -l version -d 'afficher la version'
